// The hook that keeps the lights panel's swatches live: one animation-frame loop at a set
// rate (15 a second by default), paused while the page is hidden, painting registered rows.
import { useCallback, useEffect, useMemo, useRef } from "react";
import { modelFromLibrary } from "../../library/fixtureModel";
import { fixtureLibrary } from "../../library/shared";
import type { ShowFixture } from "../../show/showDocument";
import { SwatchTicker } from "./swatchTicker";

export const kSwatchFps = 15;

export function useLiveSwatches(lights: readonly ShowFixture[], fps = kSwatchFps): (light: ShowFixture) => (element: HTMLElement | null) => void {
  const ticker = useMemo(() => new SwatchTicker(modelFromLibrary(fixtureLibrary), () => fixtureLibrary.version), []);
  const byId = useRef(new Map<string, ShowFixture>());
  byId.current = new Map(lights.map((light) => [light.id, light]));

  useEffect(() => {
    let frame = 0;
    let last = -Infinity;
    const interval = 1000 / fps;
    const loop = (now: number) => {
      frame = requestAnimationFrame(loop);
      if (document.hidden || now - last < interval - 1) return;
      last = now;
      ticker.tick(now);
    };
    frame = requestAnimationFrame(loop);
    return () => cancelAnimationFrame(frame);
  }, [ticker, fps]);

  // One ref callback per light id, so re-renders do not re-register rows.
  const refs = useRef(new Map<string, (element: HTMLElement | null) => void>());
  return useCallback(
    (light: ShowFixture) => {
      let ref = refs.current.get(light.id);
      if (!ref) {
        let held: HTMLElement | null = null;
        ref = (element) => {
          if (element) ticker.register(byId.current.get(light.id) ?? light, (held = element));
          else if (held) ticker.unregister(light.id, held);
        };
        refs.current.set(light.id, ref);
      }
      const current = byId.current.get(light.id);
      if (current) ticker.update(current);
      return ref;
    },
    [ticker],
  );
}
