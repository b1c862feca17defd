import { describe, expect, it } from "vitest";
import { statusFixture } from "../../../tests/double/status";
import type { StatusSnapshot } from "../../base/bridge/types";
import { connectionDiagram, connectionLabel, connectionOf, fixturesPerUniverse, type ConnectionKind } from "../../base/bridge/connection";
import { connectionDetails } from "./details";
import { supportText } from "./supportText";

const universe = (portAddress: number, lastSeenMsAgo: number, fps = 40) => ({
  portAddress,
  net: 0,
  subNet: 0,
  universe: portAddress & 15,
  fps,
  frames: 900,
  lastSeenMsAgo,
  sequenceGaps: 2,
  senders: ["192.168.1.20:6454"],
  channels: 512,
  nonZeroChannels: 12,
});
const controller = (name: string, polling: boolean, lastSeenMsAgo = 800) => ({ name, longName: "", ip: "192.168.1.20", polling, lastSeenMsAgo });

function status(node: Record<string, unknown> | null, extra: Record<string, unknown> = {}): StatusSnapshot {
  const base = { running: true, sockets: [], advertisedIp: null, polls: 0, lastPollMsAgo: null, repliesSent: 0, controllers: [], universes: [], sameIpAsController: false, duplicateFrames: 0, errors: [] };
  return statusFixture({ node: node && { ...base, ...node }, ...extra }) as unknown as StatusSnapshot;
}

describe("the connection kind", () => {
  it.each<[string, StatusSnapshot | null, ConnectionKind]>([
    ["no status", null, { kind: "loading" }],
    ["no node", status(null), { kind: "loading" }],
    ["a failed start", status(null, { nodeError: { code: "port-in-use", message: "UDP 6454 on 0.0.0.0 is held exclusively by another app" } }), { kind: "error", message: "UDP 6454 on 0.0.0.0 is held exclusively by another app" }],
    ["a universe seen 2999 ms ago", status({ universes: [universe(0, 2999, 44), universe(1, 100, 30)] }), { kind: "receiving", controller: "SoundSwitch", fps: 44 }],
    ["a universe seen 3000 ms ago", status({ universes: [universe(0, 3000)] }), { kind: "waiting" }],
    ["controllers listed, never polled", status({ controllers: [controller("SSL", false)], lastPollMsAgo: null }), { kind: "waiting" }],
    ["a poll 4999 ms ago", status({ controllers: [controller("", true), controller("Deck", false), controller("Booth", true)], lastPollMsAgo: 4999 }), { kind: "discovered", controller: "Booth" }],
    ["a poll 5000 ms ago", status({ lastPollMsAgo: 5000 }), { kind: "waiting" }],
  ])("%s", (_case, snapshot, kind) => {
    expect(connectionOf(snapshot)).toEqual(kind);
  });

  it("names unnamed controllers SoundSwitch, and reads a replay whatever the node does", () => {
    const live = status({ controllers: [controller("", true)], universes: [universe(0, 10)] });
    expect(connectionLabel(connectionOf(live), live)).toEqual({ tone: "live", text: "Connected to SoundSwitch", short: "Live" });
    const replay = status({ universes: [universe(0, 10)] }, { source: "replay", playback: { name: "Friday set" } });
    expect(connectionLabel(connectionOf(replay), replay)).toEqual({ tone: "replay", text: "Replay · Friday set", short: "Playback" });
  });
});

describe("the signal path", () => {
  const receiving: ConnectionKind = { kind: "receiving", controller: "SoundSwitch", fps: 40 };

  it("names the universe that sends nothing to its fixtures", () => {
    const perUniverse = fixturesPerUniverse([{ universe: 0 }, { universe: 0 }, { universe: 2 }]);
    const diagram = connectionDiagram(receiving, perUniverse, (p) => p === 0);
    expect(diagram).toMatchObject({
      tone: "warn",
      title: "1 fixture gets nothing",
      lights: { state: "warn", label: "2 of 3" },
      links: ["ok", "warn"],
      next: { text: "SoundSwitch isn’t sending Universe 3.", more: "Check those fixtures’ universe here and in SoundSwitch." },
    });
  });

  it.each<[string, ConnectionKind, Map<number, number>, Partial<ReturnType<typeof connectionDiagram>>]>([
    ["every fixture reached", receiving, new Map([[0, 2]]), { tone: "live", title: "Live from SoundSwitch", lights: { state: "ok", label: "2 of 2" }, links: ["ok", "ok"], next: null }],
    ["no fixtures", receiving, new Map(), { tone: "live", lights: { state: "off", label: "none yet" }, links: ["ok", "off"] }],
    ["waiting on Linux", { kind: "waiting" }, new Map([[0, 4]]), { lights: { state: "off", label: "4 waiting" }, next: { text: "Open SoundSwitch on a computer on this network.", more: "Already open? Turn on Art-Net in its settings." } }],
    ["found on Linux", { kind: "discovered", controller: "SSL" }, new Map(), { title: "No DMX yet", links: ["warn", "off"], next: { text: "In SoundSwitch's Art-Net settings, enable lumvik in its device list." } }],
    ["a node that can't listen", { kind: "error", message: "busy" }, new Map(), { tone: "error", lumvik: { state: "error", label: "blocked" }, next: { text: "Close any other visualizer or copy of lumvik, then try again.", more: "busy", retry: true } }],
  ])("%s", (_case, kind, perUniverse, expected) => {
    expect(connectionDiagram(kind, perUniverse, () => true)).toMatchObject(expected);
  });
});

describe("the support text", () => {
  it("lists the path, the universes, the controllers, the node and its errors", () => {
    const snapshot = status({
      advertisedIp: "192.168.1.5",
      polls: 31,
      lastPollMsAgo: 2400,
      controllers: [controller("", true, 900)],
      universes: [universe(0, 40, 43), universe(273, 72_000, 0)],
      duplicateFrames: 5,
      errors: ["short ArtDmx from 192.168.1.20"],
    });
    const kind = connectionOf(snapshot);
    const diagram = connectionDiagram(kind, new Map([[0, 1], [1, 2]]), (p) => p === 0);
    expect(supportText(snapshot, diagram, 43)).toBe(
      [
        "lumvik 0.35.0 · linux",
        "2 fixtures get nothing (SoundSwitch: sending; lumvik: receiving; lights: 1 of 3)",
        "Frame rate: 43 fps",
        "Universe 1 (Art-Net 0:0:0): 43 fps, 12 ch on, last just now, 2 dropped",
        "Universe 274 (Art-Net 1:1:1): 0 fps, 12 ch on, last 1 min ago, 2 dropped",
        "Controller Art-Net 192.168.1.20: polling just now",
        "lumvik: lumvik at 192.168.1.5, 31 polls (last 2 s ago), 5 duplicates",
        "Error: short ArtDmx from 192.168.1.20",
      ].join("\n"),
    );
  });

  it("says why the node can't listen", () => {
    const snapshot = status(null, { nodeError: { code: "port-in-use", message: "UDP 6454 on 0.0.0.0 is held exclusively by another app" } });
    expect(supportText(snapshot, null, null).split("\n")).toEqual([
      "lumvik 0.35.0 · linux",
      "Node error: UDP 6454 on 0.0.0.0 is held exclusively by another app",
      "lumvik: lumvik at ?, 0 polls (last never), 0 duplicates",
    ]);
  });
});

describe("the connection details", () => {
  it("show no signal path while a recording plays, and read arrival from the page's own DMX", () => {
    const replay = status({ universes: [universe(0, 10), universe(1, 10)] }, { source: "replay", playback: { name: "Friday set" } });
    const details = connectionDetails(replay, connectionOf(replay), [1], [{ universe: 0 }, { universe: 1 }]);
    expect(details).toMatchObject({ replay: true, diagram: null, fps: null, title: "Playing a recording", tone: "replay", stray: [] });
    expect(details.universes.map((u) => [u.portAddress, u.arriving, u.text, u.warn])).toEqual([
      [0, false, "not in this recording", true],
      [1, true, "in the recording", false],
    ]);
  });

  it("list a universe with DMX but no fixtures only when one of its channels is on, and call a slow steady stream choppy", () => {
    const quiet = { ...universe(5, 10, 20), nonZeroChannels: 0 };
    const live = status({ universes: [universe(0, 10, 20), universe(4, 10, 20), quiet] });
    const details = connectionDetails(live, connectionOf(live), [], [{ universe: 0 }, { universe: 2 }]);
    expect(details.stray).toEqual([4]);
    expect(details).toMatchObject({ fps: 20, steady: true, choppy: true, title: "1 fixture gets nothing" });
    expect(details.universes[1]).toMatchObject({ portAddress: 2, text: "SoundSwitch isn’t sending this universe", warn: true });
  });
});
