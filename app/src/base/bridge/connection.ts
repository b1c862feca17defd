// Whether SoundSwitch's DMX reaches the program and the show's fixtures: one connection kind
// from the status, its label for the capsules, and the signal path of the details dialog.
import { translate } from "../i18n";
import { universeName } from "../units/formats";
import type { StatusSnapshot } from "./types";
import { nodeOf } from "./nodeStatus";

export const UNIVERSE_RECENT_MS = 3000;
export const POLL_RECENT_MS = 5000;

export type ConnectionKind =
  | { kind: "loading" }
  | { kind: "error"; message: string }
  | { kind: "receiving"; controller: string; fps: number }
  | { kind: "discovered"; controller: string }
  | { kind: "waiting" };

export type Tone = "idle" | "live" | "warn" | "error" | "replay";

export interface ConnectionLabel {
  tone: Tone;
  text: string;
  short: string;
}

export type StepState = "off" | "ok" | "warn" | "error";

export interface DiagramStep {
  state: StepState;
  label: string;
}

export interface ConnectionDiagram {
  tone: Tone;
  title: string;
  soundswitch: DiagramStep;
  lumvik: DiagramStep;
  lights: DiagramStep;
  links: [StepState, StepState];
  next: { text: string; more?: string; retry?: boolean } | null;
}

export function isReplaying(status: StatusSnapshot | null | undefined): boolean {
  return !!status && status.source === "replay";
}

export function connectionOf(status: StatusSnapshot | null | undefined): ConnectionKind {
  if (!status) return { kind: "loading" };
  if (status.nodeError) return { kind: "error", message: status.nodeError.message };
  const node = nodeOf(status);
  if (!node) return { kind: "loading" };
  const named = node.controllers.filter((c) => c.name !== "");
  const controller = (named.find((c) => c.polling) ?? named[0])?.name ?? "SoundSwitch";
  const receiving = node.universes.filter((u) => u.lastSeenMsAgo < UNIVERSE_RECENT_MS);
  if (receiving.length > 0) return { kind: "receiving", controller, fps: Math.max(...receiving.map((u) => u.fps)) };
  if (node.lastPollMsAgo !== null && node.lastPollMsAgo < POLL_RECENT_MS) return { kind: "discovered", controller };
  return { kind: "waiting" };
}

export function connectionLabel(conn: ConnectionKind, status: StatusSnapshot | null | undefined): ConnectionLabel {
  if (isReplaying(status)) {
    const name = typeof status?.playback?.name === "string" ? status.playback.name : "";
    return { tone: "replay", text: translate("Replay · {0}", { 0: name }), short: translate("Playback") };
  }
  switch (conn.kind) {
    case "receiving":
      return { tone: "live", text: translate("Connected to {0}", { 0: conn.controller }), short: translate("Live") };
    case "discovered":
      return { tone: "warn", text: translate("{0} found · no DMX yet", { 0: conn.controller }), short: translate("No Signal") };
    case "waiting":
      return { tone: "warn", text: translate("SoundSwitch not found"), short: translate("No Signal") };
    case "error":
      return { tone: "error", text: translate("Connection error"), short: translate("Error") };
    case "loading":
      return { tone: "idle", text: translate("Starting…"), short: translate("Starting…") };
  }
}

const step = (state: StepState, label: string): DiagramStep => ({ state, label });

export function connectionDiagram(
  conn: ConnectionKind,
  fixturesPerUniverse: ReadonlyMap<number, number>,
  arriving: (portAddress: number) => boolean,
): ConnectionDiagram {
  const total = [...fixturesPerUniverse.values()].reduce((sum, n) => sum + n, 0);
  const lightsIdle = total === 0 ? step("off", translate("none yet")) : step("off", translate("{0} waiting", { 0: total }));
  switch (conn.kind) {
    case "loading":
      return {
        tone: "idle",
        title: translate("Starting…"),
        soundswitch: step("off", ""),
        lumvik: step("off", translate("starting")),
        lights: lightsIdle,
        links: ["off", "off"],
        next: null,
      };
    case "error":
      return {
        tone: "error",
        title: translate("lumvik can’t listen"),
        soundswitch: step("off", translate("unknown")),
        lumvik: step("error", translate("blocked")),
        lights: lightsIdle,
        links: ["off", "off"],
        next: { text: translate("Close any other visualizer or copy of lumvik, then try again."), more: conn.message, retry: true },
      };
    case "waiting":
      return {
        tone: "warn",
        title: translate("SoundSwitch not found"),
        soundswitch: step("warn", translate("not found")),
        lumvik: step("ok", translate("listening")),
        lights: lightsIdle,
        links: ["off", "off"],
        // SoundSwitch runs on another computer and sends over the network.
        next: {
          text: translate("Open SoundSwitch on a computer on this network."),
          more: translate("Already open? Turn on Art-Net in its settings."),
        },
      };
    case "discovered":
      return {
        tone: "warn",
        title: translate("No DMX yet"),
        soundswitch: step("ok", translate("found")),
        lumvik: step("warn", translate("no data")),
        lights: lightsIdle,
        links: ["warn", "off"],
        next: { text: translate("In SoundSwitch's Art-Net settings, enable lumvik in its device list.") },
      };
    case "receiving":
      return receivingDiagram(conn.controller, fixturesPerUniverse, arriving, total);
  }
}

function receivingDiagram(
  controller: string,
  fixturesPerUniverse: ReadonlyMap<number, number>,
  arriving: (portAddress: number) => boolean,
  total: number,
): ConnectionDiagram {
  const silent = [...fixturesPerUniverse.keys()].filter((p) => (fixturesPerUniverse.get(p) ?? 0) > 0 && !arriving(p)).sort((a, b) => a - b);
  const missing = silent.reduce((sum, p) => sum + (fixturesPerUniverse.get(p) ?? 0), 0);
  const base = {
    soundswitch: step("ok", translate("sending")),
    lumvik: step("ok", translate("receiving")),
  };
  const live = translate("Live from {0}", { 0: controller });
  if (total === 0) return { ...base, tone: "live", title: live, lights: step("off", translate("none yet")), links: ["ok", "off"], next: null };
  const reached = translate("{0} of {1}", { 0: total - missing, 1: total });
  if (missing === 0) return { ...base, tone: "live", title: live, lights: step("ok", reached), links: ["ok", "ok"], next: null };
  return {
    ...base,
    tone: "warn",
    title: missing === 1 ? translate("1 fixture gets nothing") : translate("{0} fixtures get nothing", { 0: missing }),
    lights: step("warn", reached),
    links: ["ok", "warn"],
    next: {
      text: translate("{0} isn’t sending {1}.", { 0: controller, 1: silent.map(universeName).join(", ") }),
      more: translate("Check those fixtures’ universe here and in SoundSwitch."),
    },
  };
}

/** How many of the show's fixtures each universe holds. */
export function fixturesPerUniverse(fixtures: readonly { universe: number }[]): Map<number, number> {
  const counts = new Map<number, number>();
  for (const f of fixtures) counts.set(f.universe, (counts.get(f.universe) ?? 0) + 1);
  return counts;
}
