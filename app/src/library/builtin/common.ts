// Pieces shared by the generic built-in profiles: mode builders, the common
// strobe and motor tables, and the typical bodies.
import type { Block, Check, Mode, RangeTable } from "../profile";

export const head = (...channels: string[]): Block => ({ part: "head", channels });
export const cells = (repeat: number, ...channels: string[]): Block => ({ part: "cells", channels, repeat });

const count = (blocks: Block[]): number =>
  blocks.reduce((n, b) => n + b.channels.length * (b.part === "cells" ? (b.repeat ?? 1) : 1), 0);

/** A mode named and numbered by its channel count ("7ch", "7 channels"). */
export function mode(blocks: Block[], extra: Partial<Mode> = {}): Mode {
  const n = count(blocks);
  return { id: `${n}ch`, name: `${n} channel${n === 1 ? "" : "s"}`, blocks, ...extra };
}

/** Strobe channel of the plain lights: 0–9 no strobe, 10–255 slow (1 Hz) to fast (20 Hz). */
export const STROBE_OFF_MAX = 9;

/** Shutter of the moving heads: 0–7 closed, 8–15 open, 16–239 strobe slow to fast, 240–255 open. */
export const HEAD_SHUTTER: RangeTable = [
  { from: 0, to: 7, kind: "closed" },
  { from: 8, to: 15, kind: "open" },
  { from: 16, to: 239, kind: "strobe", hz: [1, 20] },
  { from: 240, to: 255, kind: "open" },
];

/** Motor of the derbies: 0–9 stopped, 10–255 turning from 1 to 30 rpm. */
export const DERBY_MOTOR: RangeTable = [
  { from: 0, to: 9, kind: "stop" },
  { from: 10, to: 255, kind: "spin", rpm: [1, 30] },
];

export const SOURCE = "template notes";

/** A check written from the template notes and the decoder's rules. */
export const check = (modeId: string, dmx: Record<string, number>, expect: Record<string, unknown>, atMs?: number): Check =>
  atMs === undefined ? { mode: modeId, source: SOURCE, dmx, expect } : { mode: modeId, source: SOURCE, dmx, expect, atMs };

// Colours as the checks write them (linear RGB, rounded).
export const BLACK = [0, 0, 0];
export const RED = [1, 0, 0];
export const GREEN = [0, 1, 0.04];
export const BLUE = [0, 0.06, 1];
export const WHITE = [0.95, 0.92, 0.85];
export const HALF = 0.50196;
export const times = (c: number[], k: number): number[] => c.map((x) => Math.round(x * k * 1e5) / 1e5);
export const repeatColor = (c: number[], n: number): number[][] => Array.from({ length: n }, () => c);
