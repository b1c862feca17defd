// The hook that keeps the lights panel's swatches live: one animation-frame loop at a set
// rate (15 a second by default), paused while the page is hidden, painting the registered rows
// that are in sight.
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

  // Which rows are in sight; without an observer (tests outside a browser) every row counts.
  const sight = useMemo(() => {
    if (typeof IntersectionObserver === "undefined") return null;
    return new IntersectionObserver((changes) => {
      for (const change of changes) {
        const id = (change.target as HTMLElement).dataset.swatchOf;
        if (id) ticker.setVisible(id, change.isIntersecting);
      }
    });
  }, [ticker]);
  useEffect(() => () => sight?.disconnect(), [sight]);

  // One ref callback per light id, so re-renders do not re-register rows.
  const refs = useRef(new Map<string, (element: HTMLElement | null) => void>());
  return useCallback(
    (light: ShowFixture) => {
      let ref = refs.current.get(light.id);
      if (!ref) {
        let held: HTMLElement | null = null;
        ref = (element) => {
          if (element) {
            ticker.register(byId.current.get(light.id) ?? light, (held = element));
            element.dataset.swatchOf = light.id;
            sight?.observe(element);
          } else if (held) {
            sight?.unobserve(held);
            ticker.unregister(light.id, held);
          }
        };
        refs.current.set(light.id, ref);
      }
      const current = byId.current.get(light.id);
      if (current) ticker.update(current);
      return ref;
    },
    [ticker, sight],
  );
}
