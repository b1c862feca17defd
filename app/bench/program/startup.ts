import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { createSocket } from "node:dgram";
import { isolateHome, startProgram } from "../../tests/e2e/support/program";
import { artDmx } from "../../tests/e2e/support/artnet";
import { loadAverage } from "./processes";
import { miniWindow } from "../../tests/e2e/support/windows";
import type { Session } from "../../tests/e2e/support/webdriver";

// The program's first seconds as a new user meets them: started with a fresh home (and Mesa's
// shader cache where a user's would be, in that home's cache folder), a 20 ms timer in the page
// from the moment the top bar is there finds how long the page's thread was blocked; 2 s after
// that a 44 Hz ArtDmx stream starts, and the time until the top bar says "Live" is taken.
// The same home is started again for the warm shader cache.

const WATCH_MS = 15_000;
const DMX_AFTER_MS = 2_000;
const TICK_MS = 20;
// A gap of the timer longer than this is the thread blocked (a long task's usual bound).
const BLOCK_MS = 50;
// STAGE_BENCH_TRACE=1 also lists the stage's calls of 30 ms and more.
const TRACE = process.env.STAGE_BENCH_TRACE === "1";
// The shortest call the trace lists.
const TRACE_MS = Number(process.env.STAGE_BENCH_TRACE_MS ?? 30);

export interface StartupFigures {
  // The longest single gap of the timer, less its own interval, in ms.
  longest: number;
  // The blocked time within the watch, in ms (gaps over BLOCK_MS, less the interval).
  blocked: number;
  blocks: number;
  // From the first ArtDmx sent to "Live" shown, in ms (null: not within the watch).
  live: number | null;
  // From the program started to the top bar there, in ms.
  shown: number;
  // From the top bar to the stage's first whole picture, in ms (null: not within the watch).
  picture: number | null;
  load: string;
}

// Installed as soon as the page answers: it notes when the top bar appears, each tick's
// time from then on, and when the connection turns live.
export const WATCH = `
  if (window.__startWatch) return;
  const w = (window.__startWatch = { shownAt: null, ticks: [], liveAt: null, pictureAt: null, calls: [], levels: [] });
  // With tracing on, the stage's own long calls, to tell its blocks from the rest.
  // The program in use, named by three.js's record of it (its material's type or name).
  let using = null;
  let drawing = "?";
  const programName = () => {
    const programs = window.__lumvikStage?.view.renderer.info.programs ?? [];
    return programs.find((p) => p.program === using)?.name ?? "?";
  };
  const trace = (owner, name, label) => {
    const f = owner[name];
    owner[name] = function (...args) {
      if (name === "useProgram") using = args[0];
      const t0 = Date.now();
      try { return f.apply(this, args); } finally { const ms = Date.now() - t0; if (ms >= ${TRACE_MS}) w.calls.push([t0, ms, name.startsWith("draw") ? label + " (" + programName() + " " + drawing + ")" : label]); }
    };
  };
  let traced = !${TRACE};
  if (!traced) {
    // The page's own callbacks of 30 ms and more (timers, frames, events), named, to tell the
    // blocks the page's code makes from WebKit's own work (style, layout, painting).
    // Timed to the end of the microtasks it queued (an awaited step's continuation runs there).
    w.js = [];
    const timed = (f, label) => typeof f !== "function" ? f : function (...args) {
      const t0 = Date.now();
      try { return f.apply(this, args); } finally {
        queueMicrotask(() => {
          const ms = Date.now() - t0;
          if (ms >= 2) w.js.push([t0, ms]);
          if (ms >= ${TRACE_MS}) w.calls.push([t0, ms, label + " " + (f.name || "?")]);
        });
      }
    };
    for (const name of ["setTimeout", "setInterval"]) {
      const f = window[name];
      window[name] = (cb, ...rest) => f(timed(cb, name), ...rest);
    }
    const raf = window.requestAnimationFrame;
    // After each animation frame's callbacks, the time until the next task runs: mostly WebKit's
    // style, layout and painting of that frame (other tasks queued before it add to it).
    w.paint = [];
    let paintedFrame = null;
    window.requestAnimationFrame = (cb) => raf((frameTime) => {
      const result = timed(cb, "animation frame")(frameTime);
      if (paintedFrame !== frameTime) {
        paintedFrame = frameTime;
        queueMicrotask(() => {
          const end = Date.now();
          setTimeout(() => { const ms = Date.now() - end; if (ms >= 5) w.paint.push([end, ms]); }, 0);
        });
      }
      return result;
    });
    const listen = EventTarget.prototype.addEventListener;
    const wrapped = new WeakMap();
    EventTarget.prototype.addEventListener = function (type, cb, options) {
      if (typeof cb !== "function") return listen.call(this, type, cb, options);
      let w2 = wrapped.get(cb);
      if (!w2) wrapped.set(cb, (w2 = timed(cb, "event " + type)));
      return listen.call(this, type, w2, options);
    };
    const unlisten = EventTarget.prototype.removeEventListener;
    EventTarget.prototype.removeEventListener = function (type, cb, options) {
      return unlisten.call(this, type, wrapped.get(cb) ?? cb, options);
    };
    // Each reply of the native side, from its arrival to the next task: what the page did
    // with it (its continuations, and any painting WebKit fitted in before that task).
    w.replies = [];
    const ipc = window.webkit?.messageHandlers?.ipc;
    const owner = ipc && (Object.prototype.hasOwnProperty.call(ipc, "postMessage") ? ipc : Object.getPrototypeOf(ipc));
    if (owner) {
      const post = owner.postMessage;
      owner.postMessage = function (message) {
        const cmd = /"cmd":"([^"]+)"/.exec(String(message).slice(0, 80))?.[1] ?? "?";
        return post.call(this, message).then((reply) => {
          const t0 = Date.now();
          setTimeout(() => { const ms = Date.now() - t0; if (ms >= 2) w.replies.push([t0, ms]); if (ms >= ${TRACE_MS}) w.calls.push([t0, ms, "reply to " + cmd]); }, 0);
          return reply;
        });
      };
    }
    const gl = WebGL2RenderingContext.prototype;
    for (const name of ["compileShader", "linkProgram", "getProgramParameter", "getShaderParameter", "useProgram", "drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced", "texImage2D", "texImage3D", "texSubImage2D", "readPixels", "clear"]) trace(gl, name, "gl " + name);
    trace(HTMLCanvasElement.prototype, "getContext", "getContext");
    trace(JSON, "parse", "JSON.parse");
    // Every GL call's time, summed by name, so that a long render made of short calls is told.
    w.gl = {};
    for (const name of Object.getOwnPropertyNames(gl)) {
      const d = Object.getOwnPropertyDescriptor(gl, name);
      if (typeof d.value !== "function" || name === "constructor") continue;
      const f = gl[name];
      gl[name] = function (...args) {
        const t0 = performance.now();
        try { return f.apply(this, args); } finally { const e = (w.gl[name] ??= [0, 0]); e[0] += performance.now() - t0; e[1]++; }
      };
    }
  }
  const tick = () => {
    const now = Date.now();
    if (!traced && window.__lumvikStage) {
      traced = true;
      const v = window.__lumvikStage.view;
      trace(v.frames, "step", "frame");
      trace(v.passes, "compileAhead", "compile ahead");
      trace(v.renderer, "compile", "one compile");
      // The frame's own steps, to tell which of them a long frame spent its time in.
      trace(v.performance, "step", "frame: show mode and reveal");
      trace(v.cam, "update", "frame: camera");
      trace(v.scene, "updateMatrixWorld", "frame: matrices");
      trace(v.parts, "sync", "frame: merged parts");
      trace(v.beamInstances, "sync", "frame: instances");
      trace(v.passes, "render", "frame: passes");
      trace(v.passes, "fitCanvasTo", "frame: passes: canvas fitted");
      trace(v.passes.pipeline, "render", "frame: passes: pipeline");
      trace(v.passes.mirror, "render", "frame: passes: mirror");
      trace(v.passes, "drawOverlays", "frame: passes: overlays");
      const pipeline = v.passes.pipeline;
      const passNames = new Map([[pipeline.beams, "beams"], [pipeline.air.pass, "air"], [pipeline.bloom, "bloom"], [pipeline.output, "output"]]);
      for (const pass of pipeline.composer.passes) trace(pass, "render", "frame: passes: " + (passNames.get(pass) ?? "scene"));
      trace(v.passes.pipeline, "endFrame", "frame: air");
      trace(v.editor, "update", "frame: editing");
      trace(v.outlines, "update", "frame: outlines");
      trace(v.model, "decodeFixture", "frame: one fixture decoded");
      if (v.onFrameDrawn) trace(v, "onFrameDrawn", "frame: drawn, told");
      const render = v.renderer.render;
      v.renderer.render = function (...args) {
        const before = Object.fromEntries(Object.entries(w.gl).map(([k, e]) => [k, [...e]]));
        const t0 = Date.now();
        const programsBefore = new Set(v.renderer.info.programs ?? []);
        try { return render.apply(this, args); } finally {
          const ms = Date.now() - t0;
          const made = (v.renderer.info.programs ?? []).filter((p) => !programsBefore.has(p));
          // Each with how its key differs from a program of the same shaders made before, if any.
          const differs = (p) => {
            const parts = (p.cacheKey ?? "").split(",");
            const twin = [...programsBefore].find((q) => (q.cacheKey ?? "").split(",")[0] === parts[0]);
            if (!twin) return "new";
            const other = twin.cacheKey.split(",");
            return parts.map((x, i) => (x !== other[i] ? i + ":" + other[i] + "->" + x : "")).filter(Boolean).join(" ").slice(0, 200);
          };
          if (made.length) w.calls.push([t0, ms, "programs made in a render: " + made.map(differs).join(" ; ")]);
          if (ms >= ${TRACE_MS}) {
            const spent = Object.entries(w.gl).map(([k, e]) => [k, e[0] - (before[k]?.[0] ?? 0), e[1] - (before[k]?.[1] ?? 0)]).filter((x) => x[2] > 0).sort((a, b) => b[1] - a[1]);
            const glMs = spent.reduce((sum, x) => sum + x[1], 0);
            w.calls.push([t0, ms, "render [gl " + glMs.toFixed(0) + " ms: " + spent.slice(0, 6).map(([k, t, n]) => k + " " + t.toFixed(1) + "/" + n).join(" ") + "]"]);
          }
        }
      };
      // The object being drawn, to name a long draw by what it is.
      const direct = v.renderer.renderBufferDirect;
      v.renderer.renderBufferDirect = function (camera, scene, geometry, material, object, group) {
        drawing = (object.name || object.type) + "/" + (material.name || material.type);
        return direct.call(this, camera, scene, geometry, material, object, group);
      };
    }
    if (w.shownAt === null && document.querySelector(".top-bar")) w.shownAt = now;
    if (w.shownAt !== null) {
      w.ticks.push(now);
      if (w.liveAt === null && document.querySelector(".conn-capsule.conn-live")) w.liveAt = now;
      if (w.pictureAt === null && window.__lumvikStage?.view.passes.warmup.hold.pictureState === "drawn") w.pictureAt = now;
      const level = window.__lumvikStage?.view.canvas.dataset.stageLevel;
      if (level !== undefined && level !== w.levels[w.levels.length - 1]?.[1]) w.levels.push([now, level]);
      if (now - w.shownAt > ${WATCH_MS + 2000}) return;
    }
    setTimeout(tick, ${TICK_MS});
  };
  tick();`;

// The page's thread as the timer's ticks found it, up to `end`: its longest block, the blocked
// time and the blocks over BLOCK_MS. A block that runs past the end counts up to it.
export function blockFigures(ticks: readonly number[], end: number): { longest: number; blocked: number; blocks: number } {
  let longest = 0;
  let blocked = 0;
  let blocks = 0;
  for (let i = 1; i < ticks.length && ticks[i - 1] < end; i++) {
    const gap = Math.min(ticks[i], end) - ticks[i - 1];
    longest = Math.max(longest, gap - TICK_MS);
    if (gap > BLOCK_MS) {
      blocked += gap - TICK_MS;
      blocks++;
    }
  }
  return { longest, blocked, blocks };
}

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

// Until the mini window's page says it warmed the programs; its time, or null.
export async function warmedAhead(session: Session, timeoutMs: number): Promise<number | null> {
  const started = Date.now();
  const editor = await session.windowHandle();
  const mini = await miniWindow(session, editor);
  await session.switchToWindow(mini);
  try {
    await session.waitFor(`return document.body.dataset.warmedAhead;`, timeoutMs);
    return Date.now() - started;
  } catch {
    return null;
  } finally {
    await session.switchToWindow(editor);
  }
}

// `settle`: after the watch, until the mini window warmed everything (so that the next start
// is a later start's, the warm-ahead's note kept).
async function startOnce(settle = false): Promise<StartupFigures> {
  const started = Date.now();
  const program = await startProgram();
  const { session } = program;
  const socket = createSocket("udp4");
  let sender: NodeJS.Timeout | null = null;
  try {
    await session.execute(WATCH);
    const shownAt = await session.waitFor<number>(`return window.__startWatch.shownAt;`, 60_000);
    await sleep(Math.max(0, shownAt + DMX_AFTER_MS - Date.now()));
    const firstSent = Date.now();
    let n = 0;
    const send = () => socket.send(artDmx(0, Array.from({ length: 512 }, (_, i) => (i + n++) & 0xff)), 6454, "127.0.0.1");
    send();
    sender = setInterval(send, 1000 / 44);
    await sleep(Math.max(0, shownAt + WATCH_MS + 200 - Date.now()));
    // Read when the page's thread is free again: the reading's own time ends a block still under way.
    const watch = await session.execute<{ ticks: number[]; liveAt: number | null; pictureAt: number | null; calls: [number, number, string][]; levels: [number, string][]; js?: [number, number][]; paint?: [number, number][]; replies?: [number, number][] }>(`const w = window.__startWatch; return { ...w, ticks: [...w.ticks, Date.now()] };`);
    // Where the blocks fell (each as long as the figures count it: the timer's own period
    // left out), and the ladder's steps beside them (the page's own share and WebKit's after
    // frames are known only when traced).
    const gaps = watch.ticks.slice(1).map((t, i) => [watch.ticks[i], t - watch.ticks[i]]).filter(([, gap]) => gap > BLOCK_MS);
    const sumIn = (list: [number, number][] | undefined, from: number, to: number) => (list ?? []).filter(([t]) => t >= from && t < to).reduce((sum, [, ms]) => sum + ms, 0);
    const shares = (t: number, gap: number) => (TRACE ? `(${sumIn(watch.js, t, t + gap)}/${sumIn(watch.paint, t, t + gap)}/${sumIn(watch.replies, t, t + gap)})` : "");
    console.log(`blocks (ms after the top bar, length${TRACE ? ", page's own / after frames / after replies" : ""}): ${gaps.map(([t, gap]) => `${t - shownAt}+${gap - TICK_MS}${shares(t, gap)}`).join(" ")}`);
    console.log(`the ladder's levels (ms after the top bar: level): ${watch.levels.map(([t, level]) => `${t - shownAt}: ${level}`).join(", ")}`);
    if (TRACE) {
      const marks = await session.execute<[string, number][] | null>(`return window.__marks ?? null;`);
      const programs = await session.execute<string[]>(`return (window.__lumvikStage?.view.renderer.info.programs ?? []).map((p) => p.name);`);
      const parallel = await session.execute<boolean>(`return !!document.createElement("canvas").getContext("webgl2")?.getExtension("KHR_parallel_shader_compile");`);
      console.log(`KHR_parallel_shader_compile offered: ${parallel}`);
      console.log(`programs at 15 s (${programs.length}): ${programs.join(", ")}`);
      if (marks) console.log(`marks (ms after the top bar): ${marks.map(([what, t]) => `${what} ${t - shownAt}`).join(", ")}`);
      console.log(`long calls: ${watch.calls.map(([t, ms, what]) => `${what} ${t - shownAt}+${ms}`).join(", ")}`);
      const sums = new Map<string, number>();
      for (const [, ms, what] of watch.calls) sums.set(what, (sums.get(what) ?? 0) + ms);
      console.log(`long calls by kind (ms): ${[...sums].map(([what, ms]) => `${what} ${ms}`).join(", ")}`);
    }
    const { longest, blocked, blocks } = blockFigures(watch.ticks, shownAt + WATCH_MS);
    if (settle && WARM_AHEAD) console.log(`the mini window warmed everything ${(await warmedAhead(session, 300_000)) ?? "never"} ms after the watch`);
    const picture = watch.pictureAt === null ? null : watch.pictureAt - shownAt;
    return { longest, blocked, blocks, live: watch.liveAt === null ? null : watch.liveAt - firstSent, shown: shownAt - started, picture, load: loadAverage() };
  } finally {
    if (sender) clearInterval(sender);
    socket.close();
    await program.close();
  }
}

// Processes spinning on every core, to measure a busy machine beside the quiet one.
function spinners(count: number): ChildProcess[] {
  return Array.from({ length: count }, () => spawn(process.execPath, ["-e", "for (;;);"], { stdio: "ignore" }));
}

// Cold then warm, in a fresh home; with `spin` processes spinning meanwhile when given. The
// stage's programs are warmed ahead in the mini window as for a user (the program leaves that
// out under WebDriver unless told); STAGE_BENCH_WARM_AHEAD=0 leaves it out.
export const WARM_AHEAD = process.env.STAGE_BENCH_WARM_AHEAD !== "0";

export async function measureStartup(spin = 0): Promise<{ cold: StartupFigures; warm: StartupFigures }> {
  const home = isolateHome();
  process.env.LUMVIK_WARM_AHEAD = WARM_AHEAD ? "1" : "0";
  // Mesa's cache where a user's is: in the home's cache folder, empty at first.
  delete process.env.MESA_SHADER_CACHE_DISABLE;
  delete process.env.MESA_SHADER_CACHE_DIR;
  const spinning = spinners(spin);
  try {
    const cold = await startOnce(true);
    await sleep(1000);
    // Where the web process left Mesa's cache: the user's cache folder, kept for the next start.
    const cache = spawnSync("sh", ["-c", `du -sh "${home.home}"/cache/mesa_shader_cache* 2>/dev/null || echo none`], { encoding: "utf8" }).stdout.trim();
    console.log(`Mesa's shader cache after the cold start: ${cache.replaceAll(home.home, "~")}`);
    const warm = await startOnce();
    return { cold, warm };
  } finally {
    for (const child of spinning) child.kill("SIGKILL");
    delete process.env.LUMVIK_WARM_AHEAD;
    await home.remove();
  }
}

export function startupRow(what: string, f: StartupFigures): string {
  const live = f.live === null ? `none in ${WATCH_MS / 1000} s` : f.live.toFixed(0);
  const picture = f.picture === null ? `none in ${WATCH_MS / 1000} s` : f.picture.toFixed(0);
  return `| ${what} | ${f.longest.toFixed(0)} | ${f.blocked.toFixed(0)} | ${f.blocks} | ${live} | ${f.shown.toFixed(0)} | ${picture} | ${f.load} |`;
}

export const STARTUP_HEADER = [
  `| start | longest block ms | blocked ms in ${WATCH_MS / 1000} s | blocks over ${BLOCK_MS} ms | first ArtDmx to "Live" ms | program start to top bar ms | top bar to the stage's picture ms | load average |`,
  "|---|---|---|---|---|---|---|---|",
];
