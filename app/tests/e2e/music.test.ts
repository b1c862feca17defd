import { existsSync } from "node:fs";
import { join } from "node:path";
import { tmpdir } from "node:os";

import { beforeAll, describe, expect, it } from "vitest";

import { channelMessages, invoke, openRecordingChannel, sendArtDmx, useProgram } from "./support";
import { usePulse, writeToneWav } from "./support/pulse";

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));
type Status = {
  musicSupported: boolean;
  recording: { music: string | null } | null;
  playback: { music: boolean } | null;
  source: string;
};

async function status(program: { session: Parameters<typeof invoke>[0] }): Promise<Status> {
  return (await invoke(program.session, "get_status")).ok as Status;
}

async function until<T>(what: string, probe: () => Promise<T | null | undefined | false>, ms = 10_000): Promise<T> {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const PORT_ADDRESS = 0x0003;
const MARKS = [21, 42, 63, 84];

describe("music recorded with a light show and replayed in step", () => {
  const pulse = usePulse(); // before the program, so the program hears the test's server
  const program = useProgram("lumvik://app/settings.html");
  const tone = join(tmpdir(), `lumvik-e2e-tone-${process.pid}.wav`);

  beforeAll(async () => {
    writeToneWav(tone, 2.5);
    await program.session.waitFor(`return !!window.__lumvik;`);
  });

  it("records the music playing with the DMX, converts it, and replays both", async () => {
    await until("musicSupported", async () => (await status(program)).musicSupported);
    expect((await invoke(program.session, "set_record_music", { on: true })).err).toBeUndefined();
    const channel = await openRecordingChannel(program.session);
    expect(await invoke(program.session, "subscribe_dmx", { onFrames: channel })).toEqual({ ok: null });

    const started = await invoke(program.session, "start_recording", { name: "Music set", created: new Date().toISOString() });
    expect(started.err).toBeUndefined();
    expect((started.ok as Status).recording?.music).toBe("waiting");

    const played = pulse.play(tone);
    for (const mark of MARKS) {
      for (let copy = 0; copy < 3; copy++) sendArtDmx(PORT_ADDRESS, [mark, 100]);
      await sleep(400);
    }
    await until("recording.music \"music\"", async () => (await status(program)).recording?.music === "music");
    await played;

    const stopped = await invoke(program.session, "stop_recording");
    expect(stopped.err).toBeUndefined();
    const summary = stopped.ok as { file: string; path: string; music: boolean };
    expect(summary.music).toBe(true);
    await until("the M4A", async () => existsSync(`${summary.path}.m4a`) && !existsSync(`${summary.path}.wav`), 30_000);
    expect(existsSync(`${summary.path}.m4a.part`)).toBe(false);

    const replay = await invoke(program.session, "play_recording", { file: summary.file });
    expect(replay.err).toBeUndefined();
    expect((replay.ok as Status).playback?.music).toBe(true);
    expect((replay.ok as Status).source).toBe("replay");
    // The music sounds on the sink while the replay sends the recorded DMX to the page.
    expect(await pulse.loudest(1500)).toBeGreaterThan(0.2);
    await until("the replayed marks", async () => {
      const seen = new Set<number>();
      for (const message of await channelMessages(program.session)) {
        for (let at = 0; at + 4 <= message.length; ) {
          const portAddress = message[at] | (message[at + 1] << 8);
          const count = message[at + 2] | (message[at + 3] << 8);
          if (portAddress === PORT_ADDRESS && count > 0) seen.add(message[at + 4]);
          at += 4 + count;
        }
      }
      return MARKS.every((mark) => seen.has(mark));
    });
    expect((await invoke(program.session, "stop_playback")).err).toBeUndefined();
  });
});
