// The Art-Net node's part of the status, read with safe defaults: the snapshot types it
// loosely (it belongs to the node), the connection display reads it field by field.
import type { StatusSnapshot } from "./types";

export interface ControllerStatus {
  name: string;
  longName: string;
  ip: string;
  polling: boolean;
  lastSeenMsAgo: number;
}

export interface UniverseStatus {
  portAddress: number;
  fps: number;
  frames: number;
  lastSeenMsAgo: number;
  sequenceGaps: number;
  nonZeroChannels: number;
}

export interface NodeStatus {
  controllers: ControllerStatus[];
  universes: UniverseStatus[];
  lastPollMsAgo: number | null;
  polls: number;
  advertisedIp: string | null;
  duplicateFrames: number;
  errors: string[];
}

export interface NodeConfig {
  shortName: string;
  bind: { mode: string; address?: string };
  portAddresses: number[];
}

const num = (value: unknown, fallback = 0) => (typeof value === "number" && Number.isFinite(value) ? value : fallback);
const text = (value: unknown) => (typeof value === "string" ? value : "");
const list = (value: unknown): Record<string, unknown>[] =>
  Array.isArray(value) ? value.filter((v): v is Record<string, unknown> => typeof v === "object" && v !== null) : [];

/** The running node's figures, or null when no node runs. */
export function nodeOf(status: StatusSnapshot | null | undefined): NodeStatus | null {
  const node = status?.node;
  if (!node || typeof node !== "object") return null;
  return {
    controllers: list(node.controllers).map((c) => ({
      name: text(c.name),
      longName: text(c.longName),
      ip: text(c.ip),
      polling: c.polling === true,
      lastSeenMsAgo: num(c.lastSeenMsAgo),
    })),
    universes: list(node.universes).map((u) => ({
      portAddress: num(u.portAddress),
      fps: num(u.fps),
      frames: num(u.frames),
      lastSeenMsAgo: num(u.lastSeenMsAgo, Infinity),
      sequenceGaps: num(u.sequenceGaps),
      nonZeroChannels: num(u.nonZeroChannels),
    })),
    lastPollMsAgo: typeof node.lastPollMsAgo === "number" ? node.lastPollMsAgo : null,
    polls: num(node.polls),
    advertisedIp: typeof node.advertisedIp === "string" ? node.advertisedIp : null,
    duplicateFrames: num(node.duplicateFrames),
    errors: Array.isArray(node.errors) ? node.errors.filter((e): e is string => typeof e === "string") : [],
  };
}

export function configOf(status: StatusSnapshot | null | undefined): NodeConfig {
  const config = (status?.config ?? {}) as Record<string, unknown>;
  const bind = (config.bind ?? {}) as Record<string, unknown>;
  return {
    shortName: text(config.shortName),
    bind: { mode: text(bind.mode), address: typeof bind.address === "string" ? bind.address : undefined },
    portAddresses: Array.isArray(config.portAddresses) ? config.portAddresses.filter((p): p is number => typeof p === "number") : [],
  };
}
