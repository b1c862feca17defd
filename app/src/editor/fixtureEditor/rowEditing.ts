// Channel edits of one mode: insert, remove and move rows, and move whole blocks.
// Every function returns new blocks; the ones it was given are left as they were.
import type { Block, FixtureProfile, Mode, TableMap } from "../../library/profile";
import { blockCategory, blockUnitIds, channelChoices, customChannelName } from "./channelChoices";
import { modeRows, rowPosition, type Row } from "./rows";

const copyBlock = (b: Block): Block => {
  const copy: Block = { ...b, channels: [...b.channels] };
  if (b.shutter) copy.shutter = { ...b.shutter };
  if (Array.isArray(b.unit)) copy.unit = [...b.unit];
  return copy;
};
const copyBlocks = (blocks: readonly Block[]): Block[] => blocks.map(copyBlock);

export function insertChannel(blocks: readonly Block[], row: Row, name: string): Block[] {
  const out = copyBlocks(blocks);
  out[row.block]?.channels.splice(row.index, 0, name);
  return out;
}

/** The block stays even when emptied: the table then says it has no channels. */
export function removeChannel(blocks: readonly Block[], row: Row): Block[] {
  const out = copyBlocks(blocks);
  out[row.block]?.channels.splice(row.index, 1);
  return out;
}

/** The first function the block doesn't have yet, else a channel lumvik doesn't draw. */
export function nextChannel(profile: FixtureProfile, block: Block): string {
  const category = blockCategory(profile, block);
  const free = channelChoices(block.part, category, block.channels).find((c) => !block.channels.includes(c.name));
  return free ? free.name : customChannelName("Other", block.part, category);
}

export interface Moved {
  blocks: Block[];
  at: Row;
}

function takeShutter(block: Block, name: string): TableMap | undefined {
  const table = block.shutter?.[name];
  if (!block.shutter || !table) return undefined;
  delete block.shutter[name];
  if (Object.keys(block.shutter).length === 0) delete block.shutter;
  return { [name]: table };
}

/** One step up (−1) or down (+1); at a block's edge the channel moves into the next block of its part. */
export function moveRow(mode: Pick<Mode, "blocks">, row: Row, direction: 1 | -1, stayInBlock: boolean): Moved | undefined {
  const blocks = copyBlocks(mode.blocks);
  const block = blocks[row.block];
  if (!block || row.index < 0 || row.index >= block.channels.length) return undefined;
  const target = row.index + direction;
  if (target >= 0 && target < block.channels.length) {
    [block.channels[row.index], block.channels[target]] = [block.channels[target], block.channels[row.index]];
    return { blocks, at: { block: row.block, index: target } };
  }
  if (stayInBlock || block.part === "cells") return undefined;
  const neighbour = row.block + direction;
  if (!blocks[neighbour]) return undefined;

  const [name] = block.channels.splice(row.index, 1);
  const shutter = takeShutter(block, name);
  const join = (into: Block): void => {
    if (direction > 0) into.channels.unshift(name);
    else into.channels.push(name);
    if (shutter) into.shutter = { ...into.shutter, ...shutter };
  };
  let source = row.block;
  let at: number;
  if (blocks[neighbour].part === block.part) {
    at = neighbour;
    join(blocks[at]);
  } else if (blocks[neighbour + direction]?.part === block.part) {
    at = neighbour + direction;
    join(blocks[at]);
  } else {
    // A block of its own just past the neighbour of another part.
    const fresh: Block = { part: block.part, channels: [] };
    if (block.unit !== undefined) fresh.unit = Array.isArray(block.unit) ? [...block.unit] : block.unit;
    join(fresh);
    at = direction > 0 ? neighbour + 1 : neighbour;
    blocks.splice(at, 0, fresh);
    if (at <= source) source += 1;
  }
  const index = direction > 0 ? 0 : blocks[at].channels.length - 1;
  if (blocks[source].channels.length === 0) {
    blocks.splice(source, 1);
    if (source < at) at -= 1;
  }
  return { blocks, at: { block: at, index } };
}

/** Steps toward a position in the mode's row order until it is reached or a step fails. */
export function moveRowTo(mode: Pick<Mode, "blocks">, row: Row, target: number, stayInBlock: boolean): Moved | undefined {
  let current: Moved | undefined;
  let blocks = mode.blocks;
  let at = row;
  const steps = modeRows(mode).length;
  for (let i = 0; i < steps; i++) {
    const position = rowPosition({ blocks }, at);
    if (position === target) break;
    const direction = target > position ? 1 : -1;
    const next = moveRow({ blocks }, at, direction, stayInBlock);
    if (!next) break;
    current = next;
    blocks = next.blocks;
    at = next.at;
    const reached = rowPosition({ blocks }, at);
    if ((direction > 0 && reached >= target) || (direction < 0 && reached <= target)) break;
  }
  return current;
}

const mergeable = (b: Block): boolean => b.part !== "cells" && blockUnitIds(b).length === 0;

/** Swaps a block with its neighbour, then joins neighbouring plain blocks of one part. */
export function moveBlock(blocks: readonly Block[], index: number, direction: 1 | -1): Block[] {
  const out = copyBlocks(blocks);
  const other = index + direction;
  if (!out[index] || !out[other]) return out;
  [out[index], out[other]] = [out[other], out[index]];
  const merged: Block[] = [];
  for (const block of out) {
    const last = merged[merged.length - 1];
    if (last && mergeable(last) && mergeable(block) && last.part === block.part) {
      last.channels.push(...block.channels);
      if (block.shutter) last.shutter = { ...last.shutter, ...block.shutter };
    } else merged.push(block);
  }
  return merged;
}
