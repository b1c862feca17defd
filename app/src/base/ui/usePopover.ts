// A popover's open flag: closes on a press outside its root (seen before anything inside the
// page handles it) or on Escape, and reports every change to its owner.
import { useEffect, useRef, useState } from "react";

export function usePopover(onOpenChange?: (open: boolean) => void) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement | null>(null);
  const report = useRef(onOpenChange);
  report.current = onOpenChange;

  useEffect(() => {
    report.current?.(open);
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) setOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") setOpen(false);
    };
    window.addEventListener("mousedown", onPress, true);
    window.addEventListener("keydown", onKey);
    return () => {
      window.removeEventListener("mousedown", onPress, true);
      window.removeEventListener("keydown", onKey);
    };
  }, [open]);

  useEffect(() => () => report.current?.(false), []);

  return { open, setOpen, root };
}
