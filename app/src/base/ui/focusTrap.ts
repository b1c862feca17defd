// Keeping the keyboard focus inside a dialog while it is open, and giving it back after.
import { useEffect, type RefObject } from "react";

const kFocusable = 'a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]';

/** The focusable elements of a container that are rendered, in document order. */
export function focusableIn(container: Element): HTMLElement[] {
  return [...container.querySelectorAll<HTMLElement>(kFocusable)].filter((element) => {
    if (element.getAttribute("tabindex") === "-1") return false;
    if (element.matches("[disabled]")) return false;
    return element.getClientRects().length > 0;
  });
}

/** Whether a modal dialog is open in the page. */
export const modalOpen = (): boolean => typeof document !== "undefined" && document.querySelector('[aria-modal="true"]') !== null;

export function useFocusTrap(container: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const box = container.current;
    if (!box) return;
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    if (!box.hasAttribute("tabindex")) box.tabIndex = -1;
    box.focus({ preventScroll: true });
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Tab" || !box.contains(document.activeElement)) return;
      const list = focusableIn(box);
      if (list.length === 0) return event.preventDefault();
      const first = list[0]!;
      const last = list[list.length - 1]!;
      const at = document.activeElement;
      if (event.shiftKey && (at === first || at === box)) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && at === last) {
        event.preventDefault();
        first.focus();
      }
    };
    document.addEventListener("keydown", onKey, true);
    return () => {
      document.removeEventListener("keydown", onKey, true);
      if (before && before.isConnected) before.focus({ preventScroll: true });
    };
  }, [container]);
}
