// A click or a key press shows in the editor before the stage draws again. While the stage's
// frames run back to back, the editor's change would otherwise wait for the frame under way
// and then for a whole stage frame more before it is painted; the animation frame after a
// press leaves the stage's picture as it stands, so the page paints the change at once.
const PRESSES = ["pointerdown", "pointerup", "keydown"] as const;

export class InputFirst {
  private pressed = false;
  private target: EventTarget | null = null;

  private readonly onPress = (event: Event): void => {
    // A held key's repeats would hold the stage still as long as it is held.
    if ((event as KeyboardEvent).repeat) return;
    this.pressed = true;
  };

  listen(target: EventTarget | null): void {
    this.stop();
    if (!target) return;
    this.target = target;
    for (const type of PRESSES) target.addEventListener(type, this.onPress, { capture: true, passive: true });
  }

  stop(): void {
    for (const type of PRESSES) this.target?.removeEventListener(type, this.onPress, { capture: true });
    this.target = null;
    this.pressed = false;
  }

  // Before a frame: true when a press came since the last one, once.
  takePress(): boolean {
    const pressed = this.pressed;
    this.pressed = false;
    return pressed;
  }
}
