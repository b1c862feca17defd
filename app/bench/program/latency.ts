import { readFileSync } from "node:fs";
import type { Session } from "../../tests/e2e/support/webdriver";
import { setStageActive } from "./programStage";
import { RigSender, SEQUENCE_CHANNEL } from "./rigSender";

// DMX to screen in the real program: every ArtDmx the sender numbers is followed into the
// page's DMX store (the DMX channel's callback) and to the first frame the stage drew from
// it, matched by the store's count of changes, the version the stage reads (a message that
// changes nothing moves only the store's message count). Times are wall-clock milliseconds on
// both sides (one machine, one clock).

export interface Spread {
  p50: number;
  p99: number;
  max: number;
}

export interface LatencyFigures {
  frames: number;
  stages: Record<string, Spread>;
  unseen: number;
  undrawn: number;
}

function spread(values: number[]): Spread {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))] ?? NaN;
  return { p50: at(0.5), p99: at(0.99), max: sorted[sorted.length - 1] ?? NaN };
}

export async function measureLatency(session: Session, sender: RigSender, frames: number, settleMs: number): Promise<LatencyFigures> {
  sender.start();
  try {
    await new Promise((done) => setTimeout(done, Math.min(settleMs, 20_000)));
    await session.execute(
      `const { dmx, view } = window.__lumvikStage;
       const at = arguments[0] - 1;
       const record = (window.__lumvikLatency = { seen: [], drawn: [] });
       let lastSequence = -1, lastDrawn = null;
       const apply = dmx.apply;
       dmx.apply = function (message, time) {
         apply.call(this, message, time);
         const u = this.universes.get(0);
         if (!u) return;
         const sequence = (u.data[at] << 16) | (u.data[at + 1] << 8) | u.data[at + 2];
         if (sequence !== lastSequence) {
           lastSequence = sequence;
           record.seen.push([sequence, performance.timeOrigin + performance.now(), this.changes]);
         }
       };
       view.onFrameDrawn = (now, version) => {
         if (version === lastDrawn) return;
         lastDrawn = version;
         record.drawn.push([version, performance.timeOrigin + performance.now()]);
       };`,
      SEQUENCE_CHANNEL,
    );
    const first = Math.max(...sender.sentAt.keys());
    while (Math.max(...sender.sentAt.keys()) - first < frames) await new Promise((done) => setTimeout(done, 500));
    const last = Math.max(...sender.sentAt.keys());
    await new Promise((done) => setTimeout(done, 1000));
    const record = await session.execute<{ seen: [number, number, number][]; drawn: [number, number][] }>(
      `const r = window.__lumvikLatency; window.__lumvikStage.view.onFrameDrawn = null; return r;`,
    );
    const toCallback: number[] = [];
    const toScreen: number[] = [];
    const seen = new Set<number>();
    let undrawn = 0;
    let d = 0;
    for (const [sequence, arrived, version] of record.seen) {
      const sent = sender.sentAt.get(sequence);
      if (sent === undefined || sequence <= first || sequence > last) continue;
      seen.add(sequence);
      toCallback.push(arrived - sent);
      while (d < record.drawn.length && record.drawn[d][0] < version) d++;
      if (d < record.drawn.length) toScreen.push(record.drawn[d][1] - sent);
      else undrawn++;
    }
    return {
      frames: last - first,
      stages: { "the page's DMX channel callback": spread(toCallback), "the first frame drawn with it": spread(toScreen) },
      unseen: last - first - seen.size,
      undrawn,
    };
  } finally {
    sender.stop();
  }
}

export interface PageThreadFigures {
  // CPU milliseconds the page process's main thread used over the measured time.
  cpu: number;
  // Channel messages the DMX store received meanwhile, and frames the stage drew.
  messages: number;
  frames: number;
}

// CPU time of a thread so far in ms (the scheduler's own count: not skewed by a loaded machine).
function threadCpuMs(pid: number): number {
  return Number(readFileSync(`/proc/${pid}/task/${pid}/schedstat`, "utf8").split(" ")[0]) / 1e6;
}

// What the page's thread spends over `ms`, with the DMX messages it got and the frames the stage
// drew meanwhile. With `storeOff` the DMX store ignores what arrives, leaving what delivering a
// message costs before our code (and giving the stage nothing new to draw).
export async function measurePageThread(session: Session, pagePid: number, ms: number, storeOff: boolean): Promise<PageThreadFigures> {
  await stageShown(session);
  await session.execute(
    `const { dmx, view } = window.__lumvikStage;
     const apply = Object.getPrototypeOf(dmx).apply;
     const counter = (window.__lumvikMessages = { messages: 0, frames: 0 });
     const storeOff = arguments[0];
     dmx.apply = function (message, time) { counter.messages++; if (!storeOff) apply.call(this, message, time); };
     view.onFrameDrawn = () => { counter.frames++; };`,
    storeOff,
  );
  const before = threadCpuMs(pagePid);
  await new Promise((done) => setTimeout(done, ms));
  const cpu = threadCpuMs(pagePid) - before;
  const counted = await session.execute<{ messages: number; frames: number }>(
    `const { dmx, view } = window.__lumvikStage; delete dmx.apply; view.onFrameDrawn = null; return window.__lumvikMessages;`,
  );
  return { cpu, ...counted };
}

// The stage may be drawn anew a moment after a rig loads: its view is waited for.
const stageShown = (session: Session) => session.waitFor(`return !!window.__lumvikStage?.view;`, 30_000);

export interface MessageCost {
  // Page-thread CPU ms per message, stage paused, the store ignoring what arrives.
  perMessage: number;
  pausedRate: number;
  // Messages and frames per second with the stage drawing what arrives, and the page thread's share.
  drawingRate: number;
  drawingFps: number;
  drawingBusy: number;
}

// What a DMX message costs the page's thread, and how many it gets per frame drawn. `sender` is
// started and stopped here.
export async function measureMessageCost(session: Session, sender: RigSender, pagePid: number, ms: number): Promise<MessageCost> {
  const rest = () => new Promise((done) => setTimeout(done, 1500));
  await stageShown(session);
  await setStageActive(session, false);
  sender.stop();
  await rest();
  const quiet = await measurePageThread(session, pagePid, ms, true);
  sender.start();
  await rest();
  const paused = await measurePageThread(session, pagePid, ms, true);
  await stageShown(session);
  await setStageActive(session, true);
  // Drawing again after the pause, the stage first finds its level.
  await new Promise((done) => setTimeout(done, 5000));
  const drawing = await measurePageThread(session, pagePid, ms, false);
  sender.stop();
  return {
    perMessage: (paused.cpu - quiet.cpu) / Math.max(1, paused.messages),
    pausedRate: (paused.messages * 1000) / ms,
    drawingRate: (drawing.messages * 1000) / ms,
    drawingFps: (drawing.frames * 1000) / ms,
    drawingBusy: drawing.cpu / ms,
  };
}
