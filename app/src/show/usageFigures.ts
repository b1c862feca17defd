// The figures the usage statistics report: the show's fixtures, the computer, and the
// stage's frame times.
import type { ShowFixture } from "./showDocument";

export interface ShowFigures {
  lights: number;
  customLights: number;
  fixtureProfiles: string[];
  movingHeads: boolean;
}

export interface DeviceFigures {
  screenWidth: number;
  screenHeight: number;
  gpu: string;
  language: string;
}

/** What the figures need of the fixture library. */
export interface ProfileLookup {
  get(id: string): { category?: string; units?: readonly { kind?: string }[] } | undefined;
}

const isUserFixture = (fixtureId: string) => fixtureId.startsWith("user/");

export function showFigures(fixtures: readonly Pick<ShowFixture, "fixtureId">[], library: ProfileLookup): ShowFigures {
  const distinct = [...new Set(fixtures.map((f) => f.fixtureId))].sort();
  const isHead = (id: string) => {
    const def = library.get(id);
    if (!def) return false;
    return (def.category ?? "").startsWith("moving-head") || (def.units ?? []).some((u) => (u.kind ?? "").startsWith("moving-head"));
  };
  return {
    lights: fixtures.length,
    customLights: fixtures.filter((f) => isUserFixture(f.fixtureId)).length,
    fixtureProfiles: distinct.filter((id) => !isUserFixture(id) && library.get(id) !== undefined),
    movingHeads: distinct.some(isHead),
  };
}

let device: DeviceFigures | null = null;

/** The computer's figures, measured once per page. */
export function deviceFigures(): DeviceFigures {
  if (device) return device;
  const ratio = typeof window !== "undefined" && window.devicePixelRatio ? window.devicePixelRatio : 1;
  const screen = typeof window !== "undefined" ? window.screen : undefined;
  device = {
    screenWidth: Math.round((screen?.width ?? 0) * ratio),
    screenHeight: Math.round((screen?.height ?? 0) * ratio),
    gpu: rendererName(),
    language: typeof navigator !== "undefined" ? navigator.language : "",
  };
  return device;
}

function rendererName(): string {
  try {
    const canvas = document.createElement("canvas");
    const gl = canvas.getContext("webgl2") ?? canvas.getContext("webgl");
    if (!gl) return "";
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) ?? "") : "";
    gl.getExtension("WEBGL_lose_context")?.loseContext();
    return name;
  } catch {
    return "";
  }
}

export interface FrameTimes {
  frames: number;
  frameMsP50: number;
  frameMsP95: number;
}

const HISTOGRAM_MS = 1000;
const MIN_FRAMES = 60;

/** A histogram of frame intervals in whole milliseconds (1 to 1000). */
export class FrameTimeSampler {
  private readonly counts = new Uint32Array(HISTOGRAM_MS + 1);
  private previous: number | null = null;
  private frames = 0;

  /** Counts the interval since the previous sample; a reset only forgets the previous time. */
  sample(now: number, reset = false): void {
    if (reset) {
      this.previous = null;
      return;
    }
    const interval = this.previous === null ? 0 : now - this.previous;
    this.previous = now;
    if (interval > 0 && interval <= HISTOGRAM_MS) {
      this.counts[Math.max(1, Math.round(interval))]++;
      this.frames++;
    }
  }

  /** The median and 95th percentile, or null under 60 frames; either way starts afresh. */
  take(): FrameTimes | null {
    const frames = this.frames;
    let result: FrameTimes | null = null;
    if (frames >= MIN_FRAMES) {
      const p50 = Math.ceil(frames * 0.5);
      const p95 = Math.ceil(frames * 0.95);
      let sum = 0;
      let frameMsP50 = 0;
      for (let ms = 1; ms <= HISTOGRAM_MS; ms++) {
        sum += this.counts[ms];
        if (frameMsP50 === 0 && sum >= p50) frameMsP50 = ms;
        if (sum >= p95) {
          result = { frames, frameMsP50, frameMsP95: ms };
          break;
        }
      }
    }
    this.counts.fill(0);
    this.frames = 0;
    return result;
  }
}
