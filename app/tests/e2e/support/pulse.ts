import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll } from "vitest";

// A PulseAudio server of the test's own (its own folder and socket, one null sink), with
// PULSE_SERVER pointing at it for the program the test starts. Stopped after the tests.

export const TEST_SINK = "lumvik_e2e";

export interface PulseInTest {
  readonly server: string;
  /** pactl against the test's server; its output, or null when it failed. */
  pactl(...args: string[]): string | null;
  /** Plays a float WAV into the default sink; resolves when it has been played. */
  play(path: string): Promise<void>;
  /** Records the sink's monitor for `ms`: the largest sample heard. */
  loudest(ms: number): Promise<number>;
}

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** A 32-bit float stereo WAV of `seconds` at 48 kHz: a 1 kHz tone at half scale. */
export function writeToneWav(path: string, seconds: number): void {
  const frames = Math.round(seconds * 48000);
  const bytes = Buffer.alloc(44 + frames * 8);
  bytes.write("RIFF", 0);
  bytes.writeUInt32LE(36 + frames * 8, 4);
  bytes.write("WAVEfmt ", 8);
  bytes.writeUInt32LE(16, 16);
  bytes.writeUInt16LE(3, 20);
  bytes.writeUInt16LE(2, 22);
  bytes.writeUInt32LE(48000, 24);
  bytes.writeUInt32LE(48000 * 8, 28);
  bytes.writeUInt16LE(8, 32);
  bytes.writeUInt16LE(32, 34);
  bytes.write("data", 36);
  bytes.writeUInt32LE(frames * 8, 40);
  for (let i = 0; i < frames; i++) {
    const value = 0.5 * Math.sin((2 * Math.PI * 1000 * i) / 48000);
    bytes.writeFloatLE(value, 44 + i * 8);
    bytes.writeFloatLE(value, 48 + i * 8);
  }
  writeFileSync(path, bytes);
}

export function usePulse(): PulseInTest {
  const folder = mkdtempSync(join(tmpdir(), "lumvik-pulse-"));
  const server = `unix:${join(folder, "native")}`;
  const env = { ...process.env, PULSE_SERVER: server };
  let daemon: ChildProcess | undefined;
  let keeper: ChildProcess | undefined;
  const pactl = (...args: string[]): string | null => {
    const result = spawnSync("pactl", args, { env, encoding: "utf8", timeout: 10_000 });
    return result.status === 0 ? result.stdout : null;
  };

  beforeAll(async () => {
    const config = join(folder, "test.pa");
    writeFileSync(
      config,
      `load-module module-native-protocol-unix auth-anonymous=1 socket=${join(folder, "native")}\n` +
        `load-module module-null-sink sink_name=${TEST_SINK} rate=48000\nset-default-sink ${TEST_SINK}\n`,
    );
    const daemonEnv: NodeJS.ProcessEnv = { ...process.env, HOME: folder, XDG_RUNTIME_DIR: folder, XDG_CONFIG_HOME: join(folder, "config") };
    delete daemonEnv.PULSE_SERVER;
    daemon = spawn(
      "pulseaudio",
      ["-n", "-F", config, "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--system=no"],
      { env: daemonEnv, stdio: "ignore" },
    );
    for (let tries = 0; pactl("info") === null; tries++) {
      if (tries > 200) throw new Error("the test's PulseAudio does not answer");
      await sleep(50);
    }
    // An idle null sink sleeps through blocks of up to 2 s; a reader of its monitor asking
    // for 10 ms keeps it in short blocks, as a sound card plays.
    keeper = spawn("parec", ["--raw", "--latency-msec=10", "-d", `${TEST_SINK}.monitor`], { env, stdio: "ignore" });
    for (let tries = 0; ; tries++) {
      const latency = /Latency: (\d+) usec/.exec(pactl("list", "sinks") ?? "");
      if (latency && Number(latency[1]) < 50_000) break;
      if (tries > 100) throw new Error("the test's sink keeps sleeping in long blocks");
      await sleep(50);
    }
    process.env.PULSE_SERVER = server;
  });

  afterAll(async () => {
    delete process.env.PULSE_SERVER;
    keeper?.kill("SIGTERM");
    daemon?.kill("SIGTERM");
    await sleep(200);
    rmSync(folder, { recursive: true, force: true });
  });

  return {
    server,
    pactl,
    play: (path) =>
      new Promise((done, fail) => {
        const player = spawn("paplay", ["--latency-msec=50", path], { env, stdio: "ignore" });
        player.once("exit", (code) => (code === 0 ? done() : fail(new Error(`paplay ended with ${code}`))));
      }),
    loudest: (ms) =>
      new Promise((done) => {
        const recorder = spawn(
          "parec",
          ["--raw", "--format=float32le", "--channels=2", "--rate=48000", "--latency-msec=10", "-d", `${TEST_SINK}.monitor`],
          { env, stdio: ["ignore", "pipe", "ignore"] },
        );
        let loudest = 0;
        let rest = Buffer.alloc(0);
        recorder.stdout!.on("data", (chunk: Buffer) => {
          const bytes = Buffer.concat([rest, chunk]);
          const whole = bytes.length - (bytes.length % 4);
          for (let at = 0; at < whole; at += 4) loudest = Math.max(loudest, Math.abs(bytes.readFloatLE(at)));
          rest = bytes.subarray(whole);
        });
        setTimeout(() => recorder.kill("SIGTERM"), ms);
        recorder.once("exit", () => done(loudest));
      }),
  };
}
