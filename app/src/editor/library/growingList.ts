// A long list rendered a chunk at a time: 150 rows, and 150 more whenever the end marker
// comes within 600 px of the visible part of its scrolling parent.
import { useCallback, useEffect, useRef, useState } from "react";

export const kGrowStep = 150;
const kNearPx = 600;

function scrollingParent(element: Element): HTMLElement | null {
  for (let node = element.parentElement; node; node = node.parentElement) {
    const { overflowY } = getComputedStyle(node);
    if (overflowY === "auto" || overflowY === "scroll") return node;
  }
  return null;
}

/** Whether the marker lies within `kNearPx` of what its scrolling parent (or the window) shows. */
export function nearView(marker: DOMRect, view: { top: number; bottom: number }): boolean {
  return marker.top <= view.bottom + kNearPx && marker.bottom >= view.top - kNearPx;
}

export function useGrowingList(list: readonly unknown[]): { count: number; end: (marker: Element | null) => void } {
  const [state, setState] = useState({ list, count: kGrowStep });
  const count = state.list === list ? state.count : kGrowStep;
  if (state.list !== list) setState({ list, count: kGrowStep });
  const [marker, setMarker] = useState<Element | null>(null);
  const listRef = useRef(list);
  listRef.current = list;

  // Checked on every scroll of the parent, and again after each growth: the marker may still be near.
  useEffect(() => {
    if (!marker) return;
    const parent = scrollingParent(marker);
    const check = () => {
      const view = parent ? parent.getBoundingClientRect() : { top: 0, bottom: window.innerHeight };
      if (!nearView(marker.getBoundingClientRect(), view)) return;
      const grownFor = listRef.current;
      setState((held) =>
        held.list === grownFor && held.count < grownFor.length ? { list: grownFor, count: held.count + kGrowStep } : held,
      );
    };
    const target: EventTarget = parent ?? window;
    target.addEventListener("scroll", check, { passive: true });
    window.addEventListener("resize", check);
    check();
    return () => {
      target.removeEventListener("scroll", check);
      window.removeEventListener("resize", check);
    };
  }, [marker, count]);

  const end = useCallback((element: Element | null) => setMarker(element), []);
  return { count, end };
}
