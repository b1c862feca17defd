// Step seven: the channels of a mode grouped into blocks (head, ring, cells, units).

import { isColorChannel } from "./channelNaming";
import type { ModeChannel } from "./lights";

export interface BlockDraft {
  part: "head" | "ring" | "cells";
  channels: string[];
  repeat?: number;
  cellStart?: number;
  unit?: string | string[];
  shutter?: Record<string, unknown>;
  members: number[]; // indices of the mode's channels that this block covers
}

function runs<T>(items: T[], sameRun: (a: T, b: T) => boolean): T[][] {
  const out: T[][] = [];
  for (const item of items) {
    const last = out[out.length - 1];
    if (last && sameRun(last[last.length - 1], item)) last.push(item);
    else out.push([item]);
  }
  return out;
}

function sameList(a: string[], b: string[]): boolean {
  return a.length === b.length && a.every((x, i) => x === b[i]);
}

export function unitBlocks(channels: ModeChannel[]): BlockDraft[] {
  const indexed = channels.map((c, i) => ({ c, i }));
  const flashOnly = (x: { c: ModeChannel }) => x.c.pixel !== undefined && x.c.units.length === 1 && x.c.units[0] === "flash";
  const groups = runs(indexed, (a, b) => flashOnly(a) === flashOnly(b));
  const blocks: BlockDraft[] = [];
  for (const group of groups) {
    if (flashOnly(group[0])) {
      const pixels = new Set(group.map((x) => x.c.pixel));
      if (pixels.size > 1 && group.length % pixels.size === 0) {
        const per = group.length / pixels.size;
        blocks.push({
          part: "cells",
          unit: "flash",
          repeat: pixels.size,
          channels: group.slice(0, per).map((x) => x.c.name),
          members: group.map((x) => x.i),
        });
        continue;
      }
    }
    for (const run of runs(group, (a, b) => sameList(a.c.units, b.c.units))) {
      const units = run[0].c.units;
      const block: BlockDraft = { part: "head", channels: run.map((x) => x.c.name), members: run.map((x) => x.i) };
      if (units.length === 1) block.unit = units[0];
      else if (units.length > 1) block.unit = [...units];
      blocks.push(block);
    }
  }
  return blocks;
}

export function pixelBlocks(channels: ModeChannel[]): BlockDraft[] {
  const indexed = channels.map((c, i) => ({ c, i }));
  const cellIndex = new Map<string, number>();
  for (const { c } of indexed) if (c.pixel !== undefined && !cellIndex.has(c.pixel)) cellIndex.set(c.pixel, cellIndex.size);
  const blocks: BlockDraft[] = [];
  let nextFree = 0;
  for (const run of runs(indexed, (a, b) => a.c.pixel === b.c.pixel)) {
    const pixel = run[0].c.pixel;
    const names = run.map((x) => x.c.name);
    const members = run.map((x) => x.i);
    if (pixel === undefined) {
      blocks.push({ part: "head", channels: names, members });
      continue;
    }
    const cell = cellIndex.get(pixel) ?? 0;
    const previous = blocks[blocks.length - 1];
    if (previous?.part === "cells" && cell === nextFree && sameList(previous.channels, names)) {
      previous.repeat = (previous.repeat ?? 1) + 1;
      previous.members.push(...members);
    } else {
      const block: BlockDraft = { part: "cells", channels: names, repeat: 1, members };
      if (cell !== nextFree) block.cellStart = cell;
      blocks.push(block);
    }
    nextFree = cell + 1;
  }
  return blocks;
}

// The longest run of a repeating period that holds a colour: pixel cells of a bar.
function longestRepeat(names: string[]): { start: number; period: number; repeat: number } | undefined {
  let best: { start: number; period: number; repeat: number } | undefined;
  for (let period = 1; period <= 12; period++) {
    for (let start = 0; start + 2 * period <= names.length; start++) {
      const unit = names.slice(start, start + period);
      if (!unit.some(isColorChannel) || unit.some((n) => n.startsWith("pan") || n.startsWith("tilt"))) continue;
      let repeat = 1;
      while (start + (repeat + 1) * period <= names.length && sameList(names.slice(start + repeat * period, start + (repeat + 1) * period), unit)) repeat++;
      if (repeat < 2) continue;
      if (!best || period * repeat > best.period * best.repeat) best = { start, period, repeat };
    }
  }
  return best;
}

const kRingNames = new Set(["dimmer", "strobe", "program", "programSpeed", "effectSpeed"]);

export function autoBlocks(names: string[], movingHead: boolean): BlockDraft[] {
  const parts: ("head" | "ring" | "cells")[] = names.map(() => "head");
  const found = longestRepeat(names);
  if (found) for (let i = found.start; i < found.start + found.period * found.repeat; i++) parts[i] = "cells";
  if (movingHead) {
    const dimmers = names.map((n, i) => (n === "dimmer" && parts[i] === "head" ? i : -1)).filter((i) => i >= 0);
    if (dimmers.length >= 2) {
      let from = dimmers[1];
      if (from - 1 > dimmers[0] && names[from - 1] === "strobe" && parts[from - 1] === "head") from -= 1;
      for (let i = from; i < names.length; i++) {
        if (parts[i] === "head" && (isColorChannel(names[i]) || kRingNames.has(names[i]))) parts[i] = "ring";
      }
    }
  }
  const blocks: BlockDraft[] = [];
  names.forEach((name, i) => {
    const last = blocks[blocks.length - 1];
    if (parts[i] === "cells" && found) {
      if (last?.part !== "cells") blocks.push({ part: "cells", repeat: found.repeat, channels: names.slice(found.start, found.start + found.period), members: [i] });
      else last.members.push(i);
      return;
    }
    if (last && last.part === parts[i]) {
      last.channels.push(name);
      last.members.push(i);
    } else blocks.push({ part: parts[i], channels: [name], members: [i] });
  });
  return blocks;
}
