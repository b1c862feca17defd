import { createSocket } from "node:dgram";
import { readFileSync } from "node:fs";

import { beforeAll, describe, expect, it } from "vitest";

import { artDmx, invoke, useProgram, sendArtDmx } from "./support";

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

// Three copies from new source ports a moment apart: a datagram lost, or taken by another
// program sharing 6454, is covered by the next; the recording keeps only the first.
// Answers when the first copy left: on a loaded machine the send may leave well after the
// planned time, and the recording is measured against what was sent.
async function sendFrame(portAddress: number, values: number[]): Promise<number> {
  const socket = createSocket("udp4");
  const sentAt = await new Promise<number>((done) =>
    socket.send(artDmx(portAddress, values), 6454, "127.0.0.1", () => {
      done(performance.now());
      socket.close();
    }),
  );
  for (let copy = 1; copy < 3; copy++) {
    await sleep(2);
    sendArtDmx(portAddress, values);
  }
  return sentAt;
}

// The frames of a recording file: after the 14-byte header and its description, each frame
// is time (u32), port address (u16), count (u16) and the bytes, little-endian.
function recordedFrames(path: string): { timeMs: number; portAddress: number; first: number }[] {
  const bytes = readFileSync(path);
  let at = 14 + bytes.readUInt32LE(10);
  const frames = [];
  while (at + 8 <= bytes.length) {
    const count = bytes.readUInt16LE(at + 6);
    frames.push({ timeMs: bytes.readUInt32LE(at), portAddress: bytes.readUInt16LE(at + 4), first: bytes[at + 8] });
    at += 8 + count;
  }
  return frames;
}

const PORT_ADDRESS = 0x0005;
const MARKS = [11, 22, 33, 44, 55, 66, 77];
// Uneven on purpose: a replay that keeps only the order, or one even rhythm, shows up.
const GAPS_MS = [150, 300, 150, 450, 200, 250];
const TOLERANCE_MS = 40;
// The page's own receipt adds the delivery to the web process, which on a machine loaded by
// other programs was seen 46 ms late: still well within what tells the gaps above apart from
// one even rhythm (100 ms and more) or a replay without spacing.
const REPLAY_TOLERANCE_MS = 60;

describe("recording and replay through the real shell", () => {
  // The settings page: no stage to draw, so the page's timing is the replay's.
  const program = useProgram("lumvik://app/settings.html");

  beforeAll(async () => {
    await program.session.waitFor(`return !!window.__lumvik;`);
  });

  it("replays Art-Net frames to the page in the order and spacing they arrived", async () => {
    const { session } = program;
    const subscribed = await session.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.__e2eDmx = [];
       const channel = window.__lumvik.openChannel((bytes) => window.__e2eDmx.push({ t: performance.now(), bytes: Array.from(bytes) }));
       window.__lumvik.invoke("subscribe_dmx", { onFrames: channel }).then((ok) => done({ ok }), (err) => done({ err }));`,
    );
    expect(subscribed).toEqual({ ok: null });

    const started = await invoke(session, "start_recording", { name: "Loopback set", created: new Date().toISOString() });
    expect(started.err).toBeUndefined();

    // Each frame is sent at its planned time from the start, so a late timer does not add up.
    const origin = performance.now();
    let planned = 0;
    const sentAt: number[] = [];
    for (let i = 0; i < MARKS.length; i++) {
      if (i > 0) planned += GAPS_MS[i - 1];
      await sleep(Math.max(0, origin + planned - performance.now()));
      sentAt.push(await sendFrame(PORT_ADDRESS, [MARKS[i], 200, i]));
    }
    const sentGaps = sentAt.slice(1).map((t, i) => t - sentAt[i]);
    await sleep(100);
    const stopped = await invoke(session, "stop_recording");
    const summary = stopped.ok as { file: string; path: string; frames: number; portAddresses: number[] };
    expect(stopped.err).toBeUndefined();
    expect(summary.portAddresses).toEqual([PORT_ADDRESS]);

    // The file holds the frames as they arrived (with a closing copy of the last at the stop).
    const recorded = recordedFrames(summary.path).filter((f, i, all) => i === 0 || f.first !== all[i - 1].first);
    expect(recorded.map((f) => f.first)).toEqual(MARKS);
    const recordedGaps = recorded.slice(1).map((f, i) => f.timeMs - recorded[i].timeMs);
    recordedGaps.forEach((gap, i) =>
      expect(Math.abs(gap - sentGaps[i]), `recorded gap ${i}: ${gap} ms, sent ${sentGaps[i].toFixed(1)} ms apart`).toBeLessThanOrEqual(TOLERANCE_MS),
    );

    await session.execute(`window.__e2eDmx = [];`);
    const played = await invoke(session, "play_recording", { file: summary.file });
    expect(played.err).toBeUndefined();
    expect((played.ok as { source: string }).source).toBe("replay");

    // Each mark as the page first saw it in a record of the port address (the replay may
    // first clear the universe: values that are no mark are left out).
    const seen = await session.waitFor<{ t: number; mark: number }[]>(
      `const seen = [];
       for (const message of window.__e2eDmx) {
         for (let at = 0; at + 4 <= message.bytes.length; ) {
           const portAddress = message.bytes[at] | (message.bytes[at + 1] << 8);
           const count = message.bytes[at + 2] | (message.bytes[at + 3] << 8);
           const mark = message.bytes[at + 4];
           if (portAddress === ${PORT_ADDRESS} && count > 0 && ${JSON.stringify(MARKS)}.includes(mark)) {
             if (seen.length === 0 || seen[seen.length - 1].mark !== mark) seen.push({ t: message.t, mark });
           }
           at += 4 + count;
         }
       }
       return seen.length >= ${MARKS.length} ? seen : null;`,
      15_000,
    );
    expect(seen.map((s) => s.mark)).toEqual(MARKS);
    const replayedGaps = seen.slice(1).map((s, i) => s.t - seen[i].t);
    replayedGaps.forEach((gap, i) =>
      expect(Math.abs(gap - recordedGaps[i]), `replayed gap ${i}: ${gap.toFixed(1)} ms against ${recordedGaps[i]} ms`).toBeLessThanOrEqual(REPLAY_TOLERANCE_MS),
    );

    expect((await invoke(session, "stop_playback")).err).toBeUndefined();
  });
});
