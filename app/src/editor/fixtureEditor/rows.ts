// Rows of the channel table: one channel of one block, where it sits in DMX, which
// channels of a light are read as the same thing, and how its values are explained.
import { unitProfile } from "../../library/compile";
import type { Block, FixtureProfile, Mode, Pair, Part, Unit } from "../../library/profile";
import { blockCategory, blockUnitIds, isDrawnChannel } from "./channelChoices";

export interface Row {
  /** The block's position in the mode. */
  block: number;
  /** The channel's position in the block. */
  index: number;
}

const blockSize = (b: Block): number => b.channels.length * (b.part === "cells" ? (b.repeat ?? 1) : 1);

export function modeRows(mode: Pick<Mode, "blocks">): Row[] {
  const rows: Row[] = [];
  mode.blocks.forEach((b, block) => b.channels.forEach((_, index) => rows.push({ block, index })));
  return rows;
}

export function rowPosition(mode: Pick<Mode, "blocks">, row: Row): number {
  return modeRows(mode).findIndex((r) => r.block === row.block && r.index === row.index);
}

/** 0-based DMX offsets the row drives: one per pixel in a cells block. */
export function rowOffsets(mode: Pick<Mode, "blocks">, row: Row): number[] {
  const base = mode.blocks.slice(0, row.block).reduce((n, b) => n + blockSize(b), 0);
  const block = mode.blocks[row.block];
  if (!block) return [];
  if (block.part !== "cells") return [base + row.index];
  const width = block.channels.length;
  return Array.from({ length: block.repeat ?? 1 }, (_, pixel) => base + pixel * width + row.index);
}

/** The number a row shows: its place within one pixel for cells, else its 1-based DMX channel. */
export function rowNumber(mode: Pick<Mode, "blocks">, row: Row): number {
  return mode.blocks[row.block]?.part === "cells" ? row.index + 1 : rowChannelNumber(mode, row);
}

export const rowChannelNumber = (mode: Pick<Mode, "blocks">, row: Row): number => (rowOffsets(mode, row)[0] ?? 0) + 1;

export const rowSortKey = (row: Row): number => row.block * 10000 + row.index;

export interface SameChannelGroup {
  attr: string;
  rows: Row[];
}

/** Rows that one light reads as the same thing (two `red` on one par); lumvik reads only the last. */
export function sameChannelGroups(profile: FixtureProfile, mode: Pick<Mode, "blocks">): SameChannelGroup[] {
  const byKey = new Map<string, Row[]>();
  const cellsEnd = new Map<string, number>();
  mode.blocks.forEach((block, b) => {
    const category = blockCategory(profile, block);
    const units = blockUnitIds(block);
    for (const unit of units.length > 0 ? units : [""]) {
      let cells = [-1];
      if (block.part === "cells") {
        const first = block.cellStart ?? cellsEnd.get(unit) ?? 0;
        const repeat = block.repeat ?? 1;
        cells = Array.from({ length: repeat }, (_, i) => first + i);
        cellsEnd.set(unit, first + repeat);
      }
      for (const cell of cells)
        block.channels.forEach((name, index) => {
          if (!isDrawnChannel(block.part, name, category)) return;
          const key = [unit, block.part, cell, name].join("|");
          const rows = byKey.get(key) ?? [];
          rows.push({ block: b, index });
          byKey.set(key, rows);
        });
    }
  });
  const groups = new Map<string, Row[]>();
  for (const [key, rows] of byKey) {
    if (rows.length < 2) continue;
    const attr = key.slice(key.lastIndexOf("|") + 1);
    const joined = groups.get(attr) ?? [];
    for (const row of rows) if (!joined.some((r) => rowSortKey(r) === rowSortKey(row))) joined.push(row);
    groups.set(attr, joined);
  }
  return [...groups]
    .map(([attr, rows]) => ({ attr, rows: rows.sort((a, b) => rowSortKey(a) - rowSortKey(b)) }))
    .sort((a, b) => rowSortKey(a.rows[0]) - rowSortKey(b.rows[0]));
}

export type TableGroup = "shutter" | "rotations" | "wheels";

export interface TableRef {
  group: TableGroup;
  key: string;
  /** Set when the table is the light's own. */
  unit?: string;
}

/** The range table that explains a channel's values, looked up as the decoder does. */
export function channelTable(profile: FixtureProfile, part: Part, name: string, unit?: Unit): TableRef | undefined {
  const key = `${part === "ring" ? "ring" : "head"}.${name}`;
  const view = unit ? unitProfile(profile, unit) : profile;
  const own = (group: TableGroup): Pick<TableRef, "unit"> => (unit && unit[group] !== undefined ? { unit: unit.id } : {});
  if (view.shutter?.[key]) return { group: "shutter", key, ...own("shutter") };
  if (view.rotations?.[key]) return { group: "rotations", key, ...own("rotations") };
  if (part !== "ring" && view.wheels?.[name]) return { group: "wheels", key: name, ...own("wheels") };
  return undefined;
}

export const blockUnit = (profile: FixtureProfile, block: Pick<Block, "unit">): Unit | undefined => {
  const first = blockUnitIds(block)[0];
  return first === undefined ? undefined : profile.units?.find((u) => u.id === first);
};

export type ChannelKind =
  | { kind: "not-drawn" | "fixed" | "program" | "level" | "movement" | "drawn" }
  | { kind: "table"; table: TableRef }
  | { kind: "strobe"; own?: { strobeOffMax?: number; strobeHz?: Pair } };

const LEVELS = new Set(["dimmer", "red", "green", "blue", "white", "warmWhite", "amber", "lime", "uv"]);
const MOVEMENT = new Set(["pan", "panFine", "tilt", "tiltFine"]);

/** What the values column says about a channel. */
export function channelKind(profile: FixtureProfile, block: Block, name: string): ChannelKind {
  if (!isDrawnChannel(block.part, name, blockCategory(profile, block))) return { kind: "not-drawn" };
  if (block.shutter?.[name]) return { kind: "fixed" };
  const unit = blockUnit(profile, block);
  const table = channelTable(profile, block.part, name, unit);
  if (table) return { kind: "table", table };
  if (name === "strobe") {
    if (unit && (unit.strobeOffMax !== undefined || unit.strobeHz !== undefined)) {
      const own: { strobeOffMax?: number; strobeHz?: Pair } = {};
      if (unit.strobeOffMax !== undefined) own.strobeOffMax = unit.strobeOffMax;
      if (unit.strobeHz !== undefined) own.strobeHz = unit.strobeHz;
      return { kind: "strobe", own };
    }
    return { kind: "strobe" };
  }
  if (name === "program") return { kind: "program" };
  if (LEVELS.has(name)) return { kind: "level" };
  if (MOVEMENT.has(name)) return { kind: "movement" };
  return { kind: "drawn" };
}
