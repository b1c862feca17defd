import { describe, expect, it } from "vitest";
import { InputFirst } from "./inputFirst";

const press = (target: EventTarget, type: string, repeat = false) => target.dispatchEvent(Object.assign(new Event(type), { repeat }));

describe("a press before the next stage frame", () => {
  it("leaves one frame to the editor per click or key press, none for a held key's repeats", () => {
    const target = new EventTarget();
    const input = new InputFirst();
    input.listen(target);
    expect(input.takePress()).toBe(false);
    for (const type of ["pointerdown", "pointerup", "keydown"]) {
      press(target, type);
      expect(input.takePress(), type).toBe(true);
      expect(input.takePress(), type).toBe(false);
    }
    press(target, "keydown", true);
    press(target, "pointermove");
    expect(input.takePress()).toBe(false);
  });

  it("hears nothing once stopped", () => {
    const target = new EventTarget();
    const input = new InputFirst();
    input.listen(target);
    press(target, "pointerdown");
    input.stop();
    expect(input.takePress()).toBe(false);
    press(target, "pointerdown");
    expect(input.takePress()).toBe(false);
  });
});
