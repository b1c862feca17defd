// A text field that echoes every key at once while the costly work the text drives (a whole
// dialog drawn again) follows in a transition: the keystroke's own work stays small, so the
// next key or click is never held behind it and a key always lands in the field it was typed in.
import { startTransition, useRef, useState } from "react";

/**
 * The field's text and its change handler. `value` is the text as the owner holds it; a value
 * the owner takes from elsewhere (not one this field sent) replaces what the field shows.
 */
export function useEchoedText(value: string, onValue: (text: string) => void): [string, (text: string) => void] {
  const [text, setText] = useState(value);
  const [held, setHeld] = useState(value);
  // The texts sent to the owner that it has not shown back yet, oldest first.
  const sent = useRef<string[]>([]);
  if (value !== held) {
    setHeld(value);
    const at = sent.current.indexOf(value);
    if (at >= 0) sent.current = sent.current.slice(at + 1);
    else {
      sent.current = [];
      setText(value);
    }
  }
  const change = (next: string) => {
    setText(next);
    sent.current.push(next);
    startTransition(() => onValue(next));
  };
  return [text, change];
}
