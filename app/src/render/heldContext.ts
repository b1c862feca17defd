// The stage's WebGL context, made before the editor's page first paints. Without a GPU a context
// takes 50-80 ms to make; made while the page waits for its first data, that wait is not spent
// with the window already on screen and answering nothing. The first stage view takes the canvas
// (three.js asks it for the same context again and gets it at once); a context nobody takes is
// given back after a while, as WebKit keeps only a few alive.

// What three.js's renderer asks for a stage that is not drawn by hand (see `makeRenderer`):
// the same, or the context it gets back would not be the one it wants.
export const STAGE_CONTEXT_ATTRIBUTES: WebGLContextAttributes = {
  alpha: true,
  depth: true,
  stencil: false,
  antialias: false,
  premultipliedAlpha: true,
  preserveDrawingBuffer: false,
  powerPreference: "high-performance",
  failIfMajorPerformanceCaveat: false,
};

const UNTAKEN_MS = 60_000;

let held: { canvas: HTMLCanvasElement; lapse: ReturnType<typeof setTimeout> } | null = null;

function giveBack(canvas: HTMLCanvasElement): void {
  canvas.getContext("webgl2")?.getExtension("WEBGL_lose_context")?.loseContext();
}

/** Makes the context and holds its canvas for the first stage view; nothing where WebGL 2 is missing. */
export function holdStageContext(untakenMs = UNTAKEN_MS): void {
  if (held || typeof document === "undefined") return;
  const canvas = document.createElement("canvas");
  if (!canvas.getContext("webgl2", STAGE_CONTEXT_ATTRIBUTES)) return;
  const lapse = setTimeout(() => {
    if (held?.canvas !== canvas) return;
    held = null;
    giveBack(canvas);
  }, untakenMs);
  held = { canvas, lapse };
}

/** The held canvas, once: its context already made. */
export function takeHeldCanvas(): HTMLCanvasElement | null {
  if (!held) return null;
  const { canvas, lapse } = held;
  clearTimeout(lapse);
  held = null;
  return canvas;
}
