// A stepper button held down: one step at once, another after 400 ms, then one every
// 70 ms until it is let go.
import { useEffect, useRef } from "react";

const FIRST_REPEAT_MS = 400;
const REPEAT_MS = 70;

export function useHoldRepeat(step: () => void) {
  const latest = useRef(step);
  latest.current = step;
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const stop = (): void => {
    clearTimeout(timer.current);
    timer.current = undefined;
  };
  useEffect(() => stop, []);

  const start = (): void => {
    stop();
    latest.current();
    const repeat = (): void => {
      latest.current();
      timer.current = setTimeout(repeat, REPEAT_MS);
    };
    timer.current = setTimeout(repeat, FIRST_REPEAT_MS);
  };
  return { start, stop };
}
