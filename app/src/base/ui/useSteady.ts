// A callback that keeps one identity while calling the latest function: handed to a memoised
// list, it lets the rows stay put when only the host's closures changed.
import { useCallback, useRef } from "react";

export function useSteady<A extends unknown[]>(fn: (...args: A) => void): (...args: A) => void {
  const latest = useRef(fn);
  latest.current = fn;
  return useCallback((...args: A) => latest.current(...args), []);
}
