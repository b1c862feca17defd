import { useEffect, useState } from "react";

// Whether the Alt key is held, for measuring while it is down. Typing Alt into a field
// (an input, a select, a text area or editable content) doesn't count.

type AltEvent = { type: "keydown" | "keyup"; key: string; target: EventTarget | null } | { type: "blur" };

const TYPING_TAGS = new Set(["INPUT", "SELECT", "TEXTAREA"]);

function isTypingTarget(target: EventTarget | null): boolean {
  const element = target as { tagName?: string; isContentEditable?: boolean } | null;
  return !!element && (TYPING_TAGS.has(element.tagName ?? "") || element.isContentEditable === true);
}

export function altHeldAfter(held: boolean, event: AltEvent): boolean {
  if (event.type === "blur") return false;
  if (event.key !== "Alt") return held;
  if (event.type === "keyup") return false;
  return held || !isTypingTarget(event.target);
}

export function useAltHeld(): boolean {
  const [held, setHeld] = useState(false);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => setHeld((h) => altHeldAfter(h, { type: event.type as "keydown" | "keyup", key: event.key, target: event.target }));
    const onBlur = () => setHeld(false);
    window.addEventListener("keydown", onKey);
    window.addEventListener("keyup", onKey);
    window.addEventListener("blur", onBlur);
    return () => {
      window.removeEventListener("keydown", onKey);
      window.removeEventListener("keyup", onKey);
      window.removeEventListener("blur", onBlur);
    };
  }, []);
  return held;
}
