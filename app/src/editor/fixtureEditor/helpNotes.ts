// Help-wanted notes of a fixture read from a manual, kept on their channels while the
// user edits: a note names its mode, its 1-based DMX channel and the channel name it
// was made for, and shows only while that channel's row still has that name.
import type { FixtureProfile, Mode } from "../../library/profile";
import { blockUnitIds } from "./channelChoices";
import { modeRows, rowOffsets, rowPosition, type Row } from "./rows";

export interface HelpNote {
  modeId: string;
  /** 1-based DMX channel. */
  channel: number;
  attr: string;
  why: string;
}

/** A note as the manual reader gives it: the mode's index and the channel's place in it. */
export interface ManualCheck {
  mode: number;
  channel: number;
  why: string;
}

/** What the channel table did to one mode, so notes can follow their rows exactly. */
export type RowEdit =
  | { modeId: string; kind: "removed"; at: number }
  | { modeId: string; kind: "inserted"; at: number }
  | { modeId: string; kind: "moved"; from: number; to: number };

const rowName = (mode: Pick<Mode, "blocks">, row: Row): string => mode.blocks[row.block].channels[row.index];

/** The row whose DMX channels include the channel, whatever its name. */
function rowAtChannel(mode: Pick<Mode, "blocks">, channel: number): Row | undefined {
  return modeRows(mode).find((row) => rowOffsets(mode, row).includes(channel - 1));
}

/** The row a note shows on, while it still has the note's channel name. */
export function noteRow(mode: Pick<Mode, "blocks">, note: HelpNote): Row | undefined {
  const row = rowAtChannel(mode, note.channel);
  return row && rowName(mode, row) === note.attr ? row : undefined;
}

export function notesFromManual(draft: FixtureProfile, checks: readonly ManualCheck[]): HelpNote[] {
  const notes: HelpNote[] = [];
  for (const check of checks) {
    const mode = draft.modes[check.mode];
    const row = mode ? rowAtChannel(mode, check.channel) : undefined;
    if (mode && row) notes.push({ modeId: mode.id, channel: check.channel, attr: rowName(mode, row), why: check.why });
  }
  return notes;
}

/** Part, light (when the block names exactly one) and channel name. */
function rowKeys(mode: Pick<Mode, "blocks">): string[] {
  return modeRows(mode).map((row) => {
    const block = mode.blocks[row.block];
    const units = blockUnitIds(block);
    return [block.part, units.length === 1 ? units[0] : "", rowName(mode, row)].join("|");
  });
}

const withoutUnit = (key: string): string => {
  const [part, , name] = key.split("|");
  return `${part}|${name}`;
};

/** For each old row, the position of the row it became in the new mode, or -1. */
function mapByEdit(oldCount: number, edit: RowEdit): number[] {
  return Array.from({ length: oldCount }, (_, i) => {
    switch (edit.kind) {
      case "removed":
        return i === edit.at ? -1 : i > edit.at ? i - 1 : i;
      case "inserted":
        return i >= edit.at ? i + 1 : i;
      case "moved": {
        const { from, to } = edit;
        if (i === from) return to;
        if (from < to && i > from && i <= to) return i - 1;
        if (to < from && i >= to && i < from) return i + 1;
        return i;
      }
    }
  });
}

function longestCommonPairs(a: readonly string[], b: readonly string[]): [number, number][] {
  const lengths = Array.from({ length: a.length + 1 }, () => new Array<number>(b.length + 1).fill(0));
  for (let i = a.length - 1; i >= 0; i--)
    for (let j = b.length - 1; j >= 0; j--)
      lengths[i][j] = a[i] === b[j] ? lengths[i + 1][j + 1] + 1 : Math.max(lengths[i + 1][j], lengths[i][j + 1]);
  const pairs: [number, number][] = [];
  for (let i = 0, j = 0; i < a.length && j < b.length; ) {
    if (a[i] === b[j]) pairs.push([i++, j++]);
    else if (lengths[i + 1][j] >= lengths[i][j + 1]) i++;
    else j++;
  }
  return pairs;
}

/** For each old row, where it went, from the rows' keys alone. */
export function mapByKeys(before: readonly string[], after: readonly string[]): number[] {
  const map = before.map(() => -1);
  let head = 0;
  while (head < before.length && head < after.length && before[head] === after[head]) head++;
  let tail = 0;
  while (tail < before.length - head && tail < after.length - head && before[before.length - 1 - tail] === after[after.length - 1 - tail]) tail++;
  for (let i = 0; i < head; i++) map[i] = i;
  for (let t = 1; t <= tail; t++) map[before.length - t] = after.length - t;
  const oldMiddle = before.slice(head, before.length - tail);
  const newMiddle = after.slice(head, after.length - tail);
  const a = oldMiddle.length;
  const b = newMiddle.length;
  if (a === 0 || b === 0) return map; // equal, one or more added, or removed
  if (a === 1 && b === 1) {
    map[head] = head; // one row changed
    return map;
  }
  const same = (x: readonly string[], y: readonly string[]): boolean => x.length === y.length && x.every((k, i) => k === y[i]);
  if (a === b && same(oldMiddle.slice(1), newMiddle.slice(0, -1)) && oldMiddle[0] === newMiddle[b - 1]) {
    // The first row moved back to the end; the others moved up one.
    for (let i = 0; i < a; i++) map[head + i] = i === 0 ? head + b - 1 : head + i - 1;
    return map;
  }
  if (a === b && same(oldMiddle.slice(0, -1), newMiddle.slice(1)) && oldMiddle[a - 1] === newMiddle[0]) {
    // The last row moved forward to the start; the others moved down one.
    for (let i = 0; i < a; i++) map[head + i] = i === a - 1 ? head : head + i + 1;
    return map;
  }
  const taken = new Set<number>();
  for (const [i, j] of longestCommonPairs(oldMiddle, newMiddle)) {
    map[head + i] = head + j;
    taken.add(j);
  }
  for (const matches of [(x: string, y: string) => x === y, (x: string, y: string) => withoutUnit(x) === withoutUnit(y)])
    for (let i = 0; i < a; i++) {
      if (map[head + i] >= 0) continue;
      const j = newMiddle.findIndex((key, n) => !taken.has(n) && matches(oldMiddle[i], key));
      if (j < 0) continue;
      map[head + i] = head + j;
      taken.add(j);
    }
  return map;
}

/** The notes after a change of the draft, moved with their channels. */
export function remapNotes(before: FixtureProfile, after: FixtureProfile, notes: readonly HelpNote[], edit?: RowEdit): HelpNote[] {
  if (before === after || notes.length === 0) return [...notes];
  const out: HelpNote[] = [];
  for (const note of notes) {
    const newMode = after.modes.find((m) => m.id === note.modeId);
    const oldMode = before.modes.find((m) => m.id === note.modeId);
    if (!newMode) {
      out.push(note);
      continue;
    }
    if (newMode === oldMode) {
      if (noteRow(newMode, note)) out.push(note);
      continue;
    }
    const oldRow = oldMode ? noteRow(oldMode, note) : undefined;
    if (!oldMode || !oldRow) continue;
    const oldRows = modeRows(oldMode);
    const newRows = modeRows(newMode);
    const map = edit && edit.modeId === note.modeId ? mapByEdit(oldRows.length, edit) : mapByKeys(rowKeys(oldMode), rowKeys(newMode));
    const target = newRows[map[rowPosition(oldMode, oldRow)] ?? -1];
    if (!target) continue;
    const place = rowOffsets(oldMode, oldRow).indexOf(note.channel - 1);
    const offsets = rowOffsets(newMode, target);
    out.push({ ...note, channel: (offsets[place] ?? offsets[0]) + 1 });
  }
  return out;
}
