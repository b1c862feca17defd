import type { Session } from "../../tests/e2e/support/webdriver";
import { RigSender, SEQUENCE_CHANNEL } from "./rigSender";

// DMX to screen in the real program: every ArtDmx the sender numbers is followed into the
// page's DMX store (the DMX channel's callback) and to the first frame the stage drew from
// that store version. Times are wall-clock milliseconds on both sides (one machine, one clock).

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
           record.seen.push([sequence, performance.timeOrigin + performance.now(), this.version]);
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
