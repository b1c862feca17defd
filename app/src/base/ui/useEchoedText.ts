// A text field that echoes every key at once while the costly work the text drives (a whole
// dialog drawn again) follows in a transition: the keystroke's own work stays small, so the
// next key or click is never held behind it and a key always lands in the field it was typed in.
import { startTransition, useEffect, useRef, useState } from "react";

/**
 * The field's text and its change handler. `value` is the text as the owner holds it; a value
 * the owner takes from elsewhere (not one this field sent) replaces what the field shows.
 */
export function useEchoedText(value: string, onValue: (text: string) => void): [string, (text: string) => void] {
  const [text, setText] = useState(value);
  const [held, setHeld] = useState(value);
  // The texts sent to the owner that it has not shown back yet, oldest first. Only the change
  // handler and the effect below change it: a render may be thrown away and run again (a
  // transition interrupted by the next key), and must find the list as it was.
  const sent = useRef<string[]>([]);
  if (value !== held) {
    setHeld(value);
    if (!sent.current.includes(value)) setText(value);
  }
  useEffect(() => {
    const at = sent.current.indexOf(value);
    sent.current = at >= 0 ? sent.current.slice(at + 1) : [];
  }, [value]);
  const change = (next: string) => {
    setText(next);
    sent.current.push(next);
    startTransition(() => onValue(next));
  };
  return [text, change];
}
