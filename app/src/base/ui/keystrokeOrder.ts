// Keys typed just before a click belong to the field they were typed in. WebKit hands the page
// its key events one at a time, each after the page has handled the one before, while a click
// waits in a queue of its own: on a busy page the click can arrive first and move the focus,
// and the keys still on their way land in the field clicked ("RGB Par" and "Channel 13").
// Every event carries the time it was typed or clicked, so a key that arrives after a press
// of the pointer but was typed before it goes back to the field that had the focus then.

type TextField = HTMLInputElement | HTMLTextAreaElement;

const TEXT_INPUTS = new Set(["text", "search", "email", "url", "tel", "password", ""]);

function textField(element: Element | null): TextField | null {
  if (element instanceof HTMLTextAreaElement) return element;
  if (element instanceof HTMLInputElement && TEXT_INPUTS.has(element.type)) return element;
  return null;
}

/** What a late key does to the field it belongs to: a character typed, or one taken back. */
export function typeInto(field: TextField, key: string): void {
  if (field.disabled || field.readOnly) return;
  const start = field.selectionStart ?? field.value.length;
  const end = field.selectionEnd ?? start;
  if (key === "Backspace") {
    if (start === end && start === 0) return;
    field.setRangeText("", start === end ? start - 1 : start, end, "end");
  } else field.setRangeText(key, start, end, "end");
  // As typing does: the page's own handlers (React's among them) hear it as input.
  field.dispatchEvent(new InputEvent("input", { bubbles: true, data: key === "Backspace" ? null : key, inputType: key === "Backspace" ? "deleteContentBackward" : "insertText" }));
}

let lastKeyAt = -Infinity;

/**
 * Whether a key was pressed on the page within the last `ms`: drawing that can wait (a turning
 * preview) waits, so the keys still on their way are handled first.
 */
export const typedRecently = (ms = 500): boolean => performance.now() - lastKeyAt < ms;

/** Watches a page's keys and pointer presses; returns the way to stop. */
export function installKeystrokeOrder(target: Window = window): () => void {
  // The last press of the pointer: when it came and the text field that had the focus then.
  let press: { at: number; field: TextField } | null = null;

  const onPress = (event: Event) => {
    const field = textField(target.document.activeElement);
    press = field && field !== event.target ? { at: event.timeStamp, field } : null;
  };
  const onKey = (event: KeyboardEvent) => {
    lastKeyAt = performance.now();
    if (!press) return;
    if (event.timeStamp >= press.at) {
      press = null; // typed after the click: where the focus is now is right
      return;
    }
    const { field } = press;
    if (!field.isConnected || target.document.activeElement === field) return;
    const typed = event.key.length === 1 || event.key === "Backspace";
    if (!typed || event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return;
    event.preventDefault();
    event.stopPropagation();
    typeInto(field, event.key);
  };
  target.addEventListener("pointerdown", onPress, true);
  target.addEventListener("keydown", onKey, true);
  return () => {
    target.removeEventListener("pointerdown", onPress, true);
    target.removeEventListener("keydown", onKey, true);
  };
}
