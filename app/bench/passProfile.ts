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
  // Per pass, per frame: draw calls and triangles (the renderer's counters).
  draws: Record<string, { calls: number; triangles: number }>;
  // The lights each lit material of the scene loops over.
  lights: number;
  drawn: number;
  paced: number;
}

// `view` is the StageView. Returns mean costs over `ms` of stepped frames, then `pacedMs` of
// the view's own frame loop.
export async function profilePasses(view: unknown, ms: number, pacedMs: number): Promise<PassCosts> {
  type Pass = { enabled: boolean; constructor: { name: string }; render: (...args: unknown[]) => void };
  type Info = { autoReset: boolean; reset(): void; render: { calls: number; triangles: number } };
  type Obj = { isLight?: boolean; visible: boolean; traverseVisible(f: (o: Obj) => void): void };
  const v = view as {
    renderer: { getContext(): WebGL2RenderingContext; info: Info };
    scene: Obj;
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
  const info = v.renderer.info;
  const draws: Record<string, { calls: number; triangles: number }> = {};
  // Which step of a frame times which jobs: the decoding one those before drawing, the drawn
  // one those it adds (outside the passes, which also update matrices).
  let phase: "decode" | "draw" | null = null;
  let inPass = false;
  const count = (name: string) => {
    const d = (draws[name] ??= { calls: 0, triangles: 0 });
    d.calls += info.render.calls;
    d.triangles += info.render.triangles;
    info.reset();
  };
  v.frames.setActive(false);
  const autoReset = info.autoReset;
  info.autoReset = false;
  v.passes.pipeline.composer.passes.forEach((pass, i) => {
    pass.render = function (...args: unknown[]) {
      count("between passes (the mirror before the scene)");
      const t0 = performance.now();
      inPass = true;
      try {
        originals[i].apply(this, args);
      } finally {
        inPass = false;
      }
      finish();
      add(names[i], performance.now() - t0);
      count(names[i]);
    };
  });
  // The page's own work of a frame, by job: each wrapped where the view calls it.
  const timed = <T extends object>(owner: T | undefined, method: string, name: string, when: "decode" | "draw" = "decode"): (() => void) | null => {
    const o = owner as Record<string, unknown> | undefined;
    const f = o?.[method];
    if (typeof f !== "function") return null;
    o![method] = function (this: unknown, ...args: unknown[]) {
      if (phase !== when || inPass) return (f as (...a: unknown[]) => unknown).apply(this, args);
      const t0 = performance.now();
      try {
        return (f as (...a: unknown[]) => unknown).apply(this, args);
      } finally {
        add(name, performance.now() - t0);
      }
    };
    return () => (o![method] = f);
  };
  const w = view as Record<string, Record<string, unknown> & { values?: () => Iterable<{ visual: object }> }>;
  const restore: ((() => void) | null)[] = [
    timed(w, "readValues", "js: read values"),
    timed(w.model, "decodeFixture", "js: decode"),
    timed(w.roomLights, "assign", "js: room lights"),
    timed(w.parts, "sync", "js: merged parts", "draw"),
    // The fixtures' share of the scene's walk is also charged to the walk that holds it.
    timed(w.stage, "updateMatrixWorld", "js: fixture matrices", "draw"),
    timed(w.scene, "updateMatrixWorld", "js: scene matrices", "draw"),
  ];
  // Charged by fixture type, for a rig of several (the names of a production build's classes are minified).
  const entries = [...(w.entries.values?.() ?? [])] as unknown as { visual: object; fixture?: { fixtureId?: string } }[];
  const types = new Set(entries.map((e) => e.fixture?.fixtureId));
  for (const entry of entries) {
    restore.push(timed(entry.visual, "update", types.size > 1 ? `js: visual updates, ${entry.fixture?.fixtureId}` : "js: visual updates"));
  }
  let lights = 0;
  v.scene.traverseVisible((o) => {
    if (o.isLight) lights++;
  });
  let frames = 0;
  let now = performance.now();
  try {
    // A few frames first, so that shaders changed just before are compiled.
    for (let i = 0; i < 3; i++) v.frames.step((now += 16.7));
    for (const name of Object.keys(totals)) delete totals[name];
    for (const name of Object.keys(draws)) delete draws[name];
    finish();
    const end = performance.now() + ms;
    while (performance.now() < end) {
      now += 16.7;
      const t0 = performance.now();
      phase = "decode";
      v.frames.step(now, false);
      add("decode and update", performance.now() - t0);
      phase = "draw";
      const t1 = performance.now();
      info.reset();
      v.frames.step(now + 0.001);
      finish();
      add("whole frame, drawn", performance.now() - t1);
      count("after the chain");
      phase = null;
      frames++;
    }
  } finally {
    v.passes.pipeline.composer.passes.forEach((pass, i) => (pass.render = originals[i]));
    for (const undo of restore) undo?.();
    info.autoReset = autoReset;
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
  for (const d of Object.values(draws)) {
    d.calls /= Math.max(1, frames);
    d.triangles /= Math.max(1, frames);
  }
  const paced = gaps.length ? gaps.reduce((a, b) => a + b, 0) / gaps.length : NaN;
  return { frames, parts, draws, lights, drawn: parts["whole frame, drawn"], paced };
}

export function formatCosts(title: string, costs: PassCosts): string {
  const lines = [`${title} (${costs.frames} frames)`, "| part | ms per frame |", "|---|---|"];
  for (const [name, ms] of Object.entries(costs.parts)) {
    const d = costs.draws?.[name];
    lines.push(`| ${name} | ${ms.toFixed(2)} |${d ? ` ${d.calls.toFixed(0)} draws, ${(d.triangles / 1000).toFixed(1)} k triangles |` : ""}`);
  }
  lines.push(`| lights in the scene | ${costs.lights} |`);
  lines.push(`| frame loop, at its own pace (frame interval) | ${costs.paced.toFixed(1)} |`);
  lines.push(`| hand-over and the rest (interval − drawn) | ${(costs.paced - costs.drawn).toFixed(1)} |`);
  return lines.join("\n");
}
