// Where a stage frame's time goes, measured inside the page: frames are stepped back to back
// with the frame loop paused, and after each pass of the post-processing chain the GL work is
// waited for (a one-pixel read), so each pass is charged what it drew. "decode and update" is
// the page's own work before drawing; "frame loop" is the time between frames the stage draws
// at its own pace, whose excess over the drawing is the hand-over to the compositor and
// whatever else the page's thread does. Written as one self-contained function, so that it
// runs as a page script in Chromium and in the program alike.

export interface PassCosts {
  frames: number;
  // Mean milliseconds per frame, by part.
  parts: Record<string, number>;
  drawn: number;
  paced: number;
}

// `view` is the StageView. Returns mean costs over `ms` of stepped frames, then `pacedMs` of
// the view's own frame loop.
export async function profilePasses(view: unknown, ms: number, pacedMs: number): Promise<PassCosts> {
  type Pass = { enabled: boolean; constructor: { name: string }; render: (...args: unknown[]) => void };
  const v = view as {
    renderer: { getContext(): WebGL2RenderingContext };
    passes: { pipeline: { composer: { passes: Pass[] } } };
    frames: { step(now: number, render?: boolean): void; setActive(active: boolean): void };
    onFrameDrawn: ((now: number) => void) | null;
  };
  const gl = v.renderer.getContext();
  const pixel = new Uint8Array(4);
  const finish = () => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  const totals: Record<string, number> = {};
  const add = (name: string, t: number) => (totals[name] = (totals[name] ?? 0) + t);
  // The chain's passes in the order pipeline.ts adds them.
  const known = ["pass: scene", "pass: beams", "pass: air", "pass: bloom", "pass: output"];
  const names = v.passes.pipeline.composer.passes.map((_p, i) => known[i] ?? `pass ${i}`);
  const originals = v.passes.pipeline.composer.passes.map((p) => p.render);
  v.frames.setActive(false);
  v.passes.pipeline.composer.passes.forEach((pass, i) => {
    pass.render = function (...args: unknown[]) {
      const t0 = performance.now();
      originals[i].apply(this, args);
      finish();
      add(names[i], performance.now() - t0);
    };
  });
  let frames = 0;
  let now = performance.now();
  try {
    // A few frames first, so that shaders changed just before are compiled.
    for (let i = 0; i < 3; i++) v.frames.step((now += 16.7));
    for (const name of Object.keys(totals)) delete totals[name];
    finish();
    const end = performance.now() + ms;
    while (performance.now() < end) {
      now += 16.7;
      const t0 = performance.now();
      v.frames.step(now, false);
      add("decode and update", performance.now() - t0);
      const t1 = performance.now();
      v.frames.step(now + 0.001);
      finish();
      add("whole frame, drawn", performance.now() - t1);
      frames++;
    }
  } finally {
    v.passes.pipeline.composer.passes.forEach((pass, i) => (pass.render = originals[i]));
  }
  // The same frames at the view's own pace: what the page gets once WebKit has shown them.
  const gaps: number[] = [];
  let last: number | null = null;
  v.onFrameDrawn = () => {
    const t = performance.now();
    if (last !== null) gaps.push(t - last);
    last = t;
  };
  v.frames.setActive(true);
  await new Promise((done) => setTimeout(done, pacedMs));
  v.onFrameDrawn = null;
  const parts: Record<string, number> = {};
  for (const [name, total] of Object.entries(totals)) parts[name] = total / Math.max(1, frames);
  const paced = gaps.length ? gaps.reduce((a, b) => a + b, 0) / gaps.length : NaN;
  return { frames, parts, drawn: parts["whole frame, drawn"], paced };
}

export function formatCosts(title: string, costs: PassCosts): string {
  const lines = [`${title} (${costs.frames} frames)`, "| part | ms per frame |", "|---|---|"];
  for (const [name, ms] of Object.entries(costs.parts)) lines.push(`| ${name} | ${ms.toFixed(2)} |`);
  lines.push(`| frame loop, at its own pace (frame interval) | ${costs.paced.toFixed(1)} |`);
  lines.push(`| hand-over and the rest (interval − drawn) | ${(costs.paced - costs.drawn).toFixed(1)} |`);
  return lines.join("\n");
}
