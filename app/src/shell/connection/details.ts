// What the connection details show, worked out from the status, the connection kind, the
// page's DMX store and the show's fixtures: the signal path (none while a recording plays),
// the frame rate and its verdict, and what each universe of the show gets.
import { translate } from "../../base/i18n";
import type { StatusSnapshot } from "../../base/bridge/types";
import { UNIVERSE_RECENT_MS, connectionDiagram, fixturesPerUniverse, isReplaying, type ConnectionDiagram, type ConnectionKind, type Tone } from "../../base/bridge/connection";
import { nodeOf, type NodeStatus } from "../../base/bridge/nodeStatus";

const STEADY_MS = 250;
const CHOPPY_FPS = 25;

export interface UniverseLine {
  portAddress: number;
  fixtures: number;
  arriving: boolean;
  text: string;
  warn: boolean;
}

export interface ConnectionDetailsModel {
  replay: boolean;
  node: NodeStatus | null;
  title: string;
  tone: Tone;
  diagram: ConnectionDiagram | null;
  fps: number | null;
  steady: boolean;
  choppy: boolean;
  /** The universes that have fixtures, ascending. */
  universes: UniverseLine[];
  /** Universes that carry DMX but none of the show's fixtures (not while replaying). */
  stray: number[];
}

const ascending = (a: number, b: number) => a - b;

export function connectionDetails(
  status: StatusSnapshot | null,
  conn: ConnectionKind,
  storePortAddresses: readonly number[],
  fixtures: readonly { universe: number }[],
): ConnectionDetailsModel {
  const replay = isReplaying(status);
  const node = nodeOf(status);
  const perUniverse = fixturesPerUniverse(fixtures);
  const arriving = (p: number) =>
    replay ? storePortAddresses.includes(p) : (node?.universes.some((u) => u.portAddress === p && u.lastSeenMsAgo < UNIVERSE_RECENT_MS) ?? false);
  const diagram = replay ? null : connectionDiagram(conn, perUniverse, arriving);
  const fps = conn.kind === "receiving" && !replay ? conn.fps : null;

  const busiest = node?.universes.reduce<NodeStatus["universes"][number] | null>((best, u) => (best && best.fps >= u.fps ? best : u), null) ?? null;
  const steady = !!busiest && busiest.lastSeenMsAgo < STEADY_MS && busiest.frames > busiest.fps;
  const choppy = steady && conn.kind === "receiving" && conn.fps < CHOPPY_FPS;

  const universes = [...perUniverse.keys()].sort(ascending).map((portAddress): UniverseLine => {
    const reached = arriving(portAddress);
    const [text, warn] = reached
      ? [replay ? translate("in the recording") : translate("receiving"), false]
      : replay
        ? [translate("not in this recording"), true]
        : conn.kind === "receiving"
          ? [translate("{0} isn’t sending this universe", { 0: conn.controller }), true]
          : [translate("no DMX yet"), false];
    return { portAddress, fixtures: perUniverse.get(portAddress) ?? 0, arriving: reached, text, warn };
  });
  const stray = replay
    ? []
    : (node?.universes ?? [])
        .filter((u) => !perUniverse.has(u.portAddress) && arriving(u.portAddress) && u.nonZeroChannels > 0)
        .map((u) => u.portAddress)
        .sort(ascending);

  return {
    replay,
    node,
    title: diagram ? diagram.title : translate("Playing a recording"),
    tone: diagram ? diagram.tone : "replay",
    diagram,
    fps,
    steady,
    choppy,
    universes,
    stray,
  };
}
