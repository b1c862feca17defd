import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { checkAutoloop, checkLook } from "../fixtures/requestShape";
import { seededBuilds } from "../fixtures/seededBuilds";

// The builds the native request readers and checks are tested against. Rewrite it after
// a deliberate change of the builders with LUMVIK_WRITE_SEND_BUILDS=1.
const BUILDS_FILE = fileURLToPath(new URL("../testdata/send-builds.json", import.meta.url));

type Rec = Record<string, unknown>;

describe("agreement with the native send", () => {
  const builds = seededBuilds(200);

  it("gives requests the native readers and checks accept, for every build with something to send", () => {
    expect(builds.looks.length).toBeGreaterThan(150);
    expect(builds.autoloops.length).toBeGreaterThan(150);
    const refused = [
      ...builds.looks.map((l) => [l.name, checkLook(JSON.parse(JSON.stringify(l)))]),
      ...builds.autoloops.map((l) => [l.name, checkAutoloop(JSON.parse(JSON.stringify(l)))]),
    ].filter(([, why]) => why !== null);
    expect(refused).toEqual([]);
  });

  it.each([
    ["a look in slot 0", "look", (l: Rec) => ({ ...l, slot: 0 }), "slot"],
    ["a look light with nothing set", "look", (l: Rec) => ({ ...l, lights: [{ cell: 1, intensity: null, color: null, strobe: null }] }), "a light with nothing set"],
    ["a look with an unknown key", "look", (l: Rec) => ({ ...l, extra: 1 }), "LookToSend: unknown key extra"],
    ["an autoloop aim no cue takes", "autoloop", (l: Rec) => ({ ...l, aims: [...(l.aims as unknown[]), { name: "x", color: [0, 0, 0], heads: [] }] }), "an aim no cue takes"],
    ["an autoloop block past its end", "autoloop", (l: Rec) => ({ ...l, bars: 8, main: { intensity: [{ time: 19201, level: 0 }] } }), "the Main track's intensity points"],
  ])("refuses %s as the native checks do", (_, kind, spoil, why) => {
    const base = JSON.parse(JSON.stringify(kind === "look" ? builds.looks[0] : builds.autoloops[0])) as Rec;
    expect((kind === "look" ? checkLook : checkAutoloop)(spoil(base))).toBe(why);
  });

  it("covers aims, Positions, movements, attributes and the Main track", () => {
    const looks = builds.looks;
    expect([looks.some((l) => l.aim), looks.some((l) => l.positions), looks.some((l) => l.movements.length), looks.some((l) => l.attributes)]).toEqual([true, true, true, true]);
    const loops = builds.autoloops;
    expect(loops.some((l) => l.aims.length > 0 && l.main.intensity.length > 0)).toBe(true);
    expect(loops.some((l) => l.tracks.some((t) => t.positions.some((p) => p.cues.some((c) => "position" in c))))).toBe(true);
    expect(loops.some((l) => l.tracks.some((t) => t.node === 1 || t.node === 2 || t.node === 20))).toBe(true);
  });

  it("matches the stored builds the native test reads", () => {
    const text = JSON.stringify({ looks: builds.looks, autoloops: builds.autoloops }) + "\n";
    if (process.env.LUMVIK_WRITE_SEND_BUILDS === "1" || !existsSync(BUILDS_FILE)) writeFileSync(BUILDS_FILE, text);
    expect(readFileSync(BUILDS_FILE, "utf8")).toBe(text);
  });
});
