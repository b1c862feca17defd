// The typing behaviour the editor's number and length fields share: what is typed stays
// in the field while it has the focus; a readable text is applied as it is typed, or, in
// a strict field, on leaving; a strict field left with an unreadable text says so and
// keeps the value it had. Enter and Escape leave the field (Escape drops a strict field's
// text) without reaching the dialog around it.
import { type ChangeEvent, type FocusEvent, type KeyboardEvent, useId, useRef, useState } from "react";

export type ReadText<T> = { ok: true; value: T } | { ok: false };

export interface TypedTextOptions<T> {
  /** The value as the field shows it when nothing is being typed. */
  shown: string;
  read(text: string): ReadText<T>;
  strict: boolean;
  /** Shown after a strict field was left with a text `read` refuses. */
  invalidText: string;
  onValue(value: T): void;
  /** Arrow keys: −1 or +1, with Shift held or not. */
  onArrow?(direction: 1 | -1, large: boolean): void;
}

export function useTypedText<T>(options: TypedTextOptions<T>) {
  const [text, setText] = useState<string | null>(null);
  const [invalid, setInvalid] = useState(false);
  const dropped = useRef(false);
  const errorId = useId();

  const onChange = (event: ChangeEvent<HTMLInputElement>): void => {
    const typed = event.target.value;
    setText(typed);
    setInvalid(false);
    if (options.strict) return;
    const read = options.read(typed);
    if (read.ok) options.onValue(read.value);
  };

  const onBlur = (_event: FocusEvent<HTMLInputElement>): void => {
    const typed = text;
    if (dropped.current || typed === null) {
      dropped.current = false;
      setText(null);
      setInvalid(false);
      return;
    }
    const read = options.read(typed);
    if (read.ok) {
      if (options.strict) options.onValue(read.value);
      setText(null);
      setInvalid(false);
    } else if (options.strict) {
      setInvalid(true); // the typed text stays, to be mended
    } else {
      setText(null);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>): void => {
    if (event.key === "Enter" || event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      if (event.key === "Escape" && options.strict) dropped.current = true;
      event.currentTarget.blur();
    } else if ((event.key === "ArrowUp" || event.key === "ArrowDown") && options.onArrow) {
      event.preventDefault();
      setText(null);
      setInvalid(false);
      options.onArrow(event.key === "ArrowUp" ? 1 : -1, event.shiftKey);
    }
  };

  /** Forgets what was typed, for a value set another way (a stepper). */
  const clear = (): void => {
    setText(null);
    setInvalid(false);
  };

  return {
    clear,
    inputProps: {
      type: "text",
      value: text ?? options.shown,
      onChange,
      onBlur,
      onKeyDown,
      "aria-invalid": invalid || undefined,
      "aria-describedby": invalid ? errorId : undefined,
    },
    error: invalid ? { id: errorId, text: options.invalidText } : undefined,
  };
}
