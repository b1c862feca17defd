// A ring around one control of the top bar with a line of explanation; any press or
// Escape ends it.
import { useEffect, useState } from "react";
import type { Coach } from "../../slots/shellTypes";
export type { Coach };

interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export const COACH_REFRESH_MS = 200;
const BOX_WIDTH = 260;

function targetBox(target: string): Box | null {
  const element = document.querySelector(`[data-coach="${target}"]`);
  if (!element) return null;
  const { left, top, width, height } = element.getBoundingClientRect();
  return { left, top, width, height };
}

/** Where the text box goes: below the target when there is room for it, else above. */
export function coachPlacement(box: Box, windowWidth: number, windowHeight: number) {
  const below = box.top + box.height + 120 <= windowHeight;
  const left = Math.max(8, Math.min(box.left, windowWidth - 268));
  const arrow = Math.max(14, Math.min(246, box.left + box.width / 2 - left));
  return { side: below ? ("below" as const) : ("above" as const), left, arrow, below };
}

export function CoachMark({ coach, onDone }: { coach: Coach; onDone(): void }) {
  const [box, setBox] = useState<Box | null>(() => targetBox(coach.target));
  useEffect(() => {
    const refresh = () =>
      setBox((held) => {
        const next = targetBox(coach.target);
        if (held && next && held.left === next.left && held.top === next.top && held.width === next.width && held.height === next.height) return held;
        return next;
      });
    refresh();
    const timer = setInterval(refresh, COACH_REFRESH_MS);
    return () => clearInterval(timer);
  }, [coach.target]);
  useEffect(() => {
    const end = () => onDone();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") onDone();
    };
    window.addEventListener("pointerdown", end, true);
    window.addEventListener("keydown", onKey);
    return () => {
      window.removeEventListener("pointerdown", end, true);
      window.removeEventListener("keydown", onKey);
    };
  }, [onDone]);
  if (!box || box.width === 0) return null;
  const place = coachPlacement(box, window.innerWidth, window.innerHeight);
  return (
    <div className="coach-mark">
      <div className="coach-ring" style={{ left: box.left - 4, top: box.top - 4, width: box.width + 8, height: box.height + 8 }} />
      <div
        className="coach-text"
        data-side={place.side}
        aria-live="polite"
        style={{
          left: place.left,
          width: BOX_WIDTH,
          ...(place.below ? { top: box.top + box.height + 12 } : { bottom: window.innerHeight - box.top + 12 }),
          ["--arrow" as string]: `${place.arrow}px`,
        }}
      >
        {coach.text}
      </div>
    </div>
  );
}
