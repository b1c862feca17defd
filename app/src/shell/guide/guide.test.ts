import { describe, expect, it } from "vitest";
import { DmxStore, encodeDmxFrames } from "../../live/dmxStore";
import type { ConnectionKind } from "../../base/bridge/connection";
import type { StatusSnapshot } from "../../base/bridge/types";
import { guideModel, type GuideInput } from "./guideModel";
import { lightProblems, type LightState } from "./lightStates";
import { LightStateTracker, type PatchedFixture } from "./useLightStates";

// The light states and the guide on a fake clock: the store gets frames at chosen page
// times and each tick is given its own "now".

const frame = (store: DmxStore, at: number, values: Record<number, number>, portAddress = 0) => {
  const data = new Uint8Array(512);
  for (const [channel, value] of Object.entries(values)) data[Number(channel) - 1] = value;
  store.apply(encodeDmxFrames([{ portAddress, data }]), at);
};

const liveStatus = (universes: number[], extra: Partial<StatusSnapshot> = {}): StatusSnapshot =>
  ({
    source: "live",
    playback: null,
    node: { controllers: [], universes: universes.map((portAddress) => ({ portAddress, fps: 40, frames: 1, lastSeenMsAgo: 100 })), lastPollMsAgo: null },
    ...extra,
  }) as unknown as StatusSnapshot;

const fixture = (id: string, address: number, universe = 0): PatchedFixture => ({ id, universe, address, fixtureId: "x", modeId: "m" });
const kinds = (states: Map<string, LightState>) => Object.fromEntries([...states].map(([id, s]) => [id, s.kind === "beyond" ? `beyond ${s.upTo}` : s.kind]));

describe("light states", () => {
  it("moving for 3000 ms after a change, beyond only after 120 s, and channels outside 1–512 read none", () => {
    const store = new DmxStore();
    const tracker = new LightStateTracker();
    const fixtures = [fixture("low", 1), fixture("high", 200), fixture("zero", 0), fixture("past", 600), fixture("away", 1, 3)];
    const footprint = () => 4;
    frame(store, 1000, { 1: 255, 2: 10 });
    const status = liveStatus([0]);
    expect(kinds(tracker.tick(fixtures, status, footprint, store, 1000))).toEqual({
      low: "moving",
      high: "quiet",
      zero: "quiet",
      past: "quiet",
      away: "missing",
    });
    expect(kinds(tracker.tick(fixtures, status, footprint, store, 3999)).low).toBe("moving");
    expect(kinds(tracker.tick(fixtures, status, footprint, store, 4000)).low).toBe("quiet");
    expect(kinds(tracker.tick(fixtures, status, footprint, store, 120_999)).high).toBe("quiet");
    expect(kinds(tracker.tick(fixtures, status, footprint, store, 121_000))).toMatchObject({ high: "beyond 2", zero: "quiet", past: "beyond 2" });
    expect(kinds(tracker.tick(fixtures, liveStatus([]), footprint, store, 121_000)).low).toBe("idle");
  });

  it("starts the high-water marks again when live turns into a replay", () => {
    const store = new DmxStore();
    const tracker = new LightStateTracker();
    const fixtures = [fixture("high", 200)];
    frame(store, 0, { 1: 9 });
    tracker.tick(fixtures, liveStatus([0]), () => 1, store, 0);
    expect(kinds(tracker.tick(fixtures, liveStatus([0]), () => 1, store, 130_000)).high).toBe("beyond 1");
    const replay = liveStatus([], { source: "replay", playback: { file: "a.lumvikrec" } });
    expect(kinds(tracker.tick(fixtures, replay, () => 1, store, 130_001)).high).toBe("quiet");
  });

  it("names what a fixture lacks", () => {
    const problems = lightProblems(
      [{ id: "a", universe: 2 }, { id: "b", universe: 0 }, { id: "c", universe: 0 }],
      new Map<string, LightState>([["a", { kind: "missing" }], ["b", { kind: "beyond", upTo: 48 }], ["c", { kind: "moving" }]]),
    );
    expect(problems.get("a")).toEqual([{ kind: "universe-missing", message: "SoundSwitch isn't sending Universe 3." }]);
    expect(problems.get("b")?.[0].message).toBe("Nothing has reached its channels yet: SoundSwitch has used up to channel 48. If it should be on, check its address.");
    expect(problems.has("c")).toBe(false);
  });
});

describe("the guide model", () => {
  const receiving: ConnectionKind = { kind: "receiving", controller: "SoundSwitch", fps: 40 };
  const base: GuideInput = { progress: { dismissed: false, done: [] }, seenLive: false, conn: { kind: "waiting" }, replaying: false, settled: true, lightStates: [] };
  const steps = (input: Partial<GuideInput>) => guideModel({ ...base, ...input }).steps.map((s) => `${s.id}:${s.state}`);

  it.each<[string, Partial<GuideInput>, string[]]>([
    ["an empty show never completes the venue or play", { conn: receiving }, ["connect:done", "lights:current", "move:todo"]],
    ["connect stored first leads the stepper", { progress: { dismissed: false, done: ["connect"] } }, ["connect:done", "lights:current", "move:todo"]],
    ["moving fixtures on a live stage complete play", { conn: receiving, lightStates: [{ kind: "moving" }] }, ["lights:done", "connect:done", "move:done"]],
    ["a replay never completes play", { conn: receiving, replaying: true, lightStates: [{ kind: "moving" }] }, ["lights:done", "connect:done", "move:current"]],
    ["a fixture that gets nothing holds play back", { conn: receiving, lightStates: [{ kind: "moving" }, { kind: "missing" }] }, ["lights:done", "connect:done", "move:current"]],
  ])("%s", (_, input, expected) => {
    expect(steps(input)).toEqual(expected);
  });

  it("reports newly achieved steps in order and hides once everything is done and tried", () => {
    const model = guideModel({ ...base, conn: receiving, lightStates: [{ kind: "moving" }] });
    expect(model.newlyDone).toEqual(["connect", "lights", "move"]);
    expect(model.visible).toBe(true);
    const finished = guideModel({ ...base, progress: { dismissed: false, done: ["lights", "connect", "move", "record", "describe"] } });
    expect(finished.visible).toBe(false);
    expect(guideModel({ ...base, progress: null }).visible).toBe(false);
  });
});
