// A small round picture of what a light under test projects, redrawn every frame while the
// page is visible and not at all once hidden or gone.
import { useEffect, useRef } from "react";
import { translate } from "../../../base/i18n";
import type { CompiledMode } from "../../../library/compile";
import type { FixtureProfile } from "../../../library/profile";
import { PROJECTION_CSS_PX, Projection, projectionPixels } from "./projection";

export interface ProjectionPreviewProps {
  profile: FixtureProfile;
  mode: CompiledMode;
  /** The light's held values, read every frame. */
  values(): ArrayLike<number> | undefined;
}

export function ProjectionPreview({ profile, mode, values }: ProjectionPreviewProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const read = useRef(values);
  read.current = values;

  useEffect(() => {
    const element = canvas.current;
    const ctx = element?.getContext("2d");
    if (!element || !ctx) return;
    const size = projectionPixels(window.devicePixelRatio);
    element.width = size;
    element.height = size;
    const projection = new Projection(profile, mode, size);
    let frame = 0;
    let last = -1;
    const tick = (now: number): void => {
      frame = requestAnimationFrame(tick);
      const dt = last < 0 ? 0 : (now - last) / 1000;
      last = now;
      projection.draw(ctx, read.current(), now, dt);
    };
    const stop = (): void => {
      cancelAnimationFrame(frame);
      frame = 0;
    };
    const follow = (): void => {
      if (document.visibilityState === "hidden") return stop();
      if (frame === 0) {
        last = -1;
        frame = requestAnimationFrame(tick);
      }
    };
    follow();
    document.addEventListener("visibilitychange", follow);
    return () => {
      document.removeEventListener("visibilitychange", follow);
      stop();
    };
  }, [profile, mode]);

  return (
    <canvas
      ref={canvas}
      className="projection-preview"
      style={{ width: PROJECTION_CSS_PX, height: PROJECTION_CSS_PX }}
      title={translate("What the light projects: both gobo wheels, gobo rotation, prism, color and focus")}
    />
  );
}
