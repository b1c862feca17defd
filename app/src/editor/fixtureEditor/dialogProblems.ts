// The editor's problems placed in the dialog: texts for the active mode's panel, its
// rows and blocks, the lights and the footer; a count per mode tab; and where a click
// on a problem takes the user.
import { translate } from "../../base/i18n";
import type { FixtureProfile, Mode } from "../../library/profile";
import { blockCategory, channelChoice } from "./channelChoices";
import { type HelpNote, noteRow } from "./helpNotes";
import { blocksSave, type EditorProblem } from "./problems";
import { tableTitle } from "./rangeKinds";
import { blockUnit, channelTable, modeRows, rowChannelNumber, type Row } from "./rows";

export interface DialogText {
  text: string;
  /** Shown as a warning: the save goes ahead. */
  warning: boolean;
  /** The problem the text tells of, for a jump to where it is fixed. */
  problem?: EditorProblem;
}

export interface ModeCount {
  count: number;
  /** One of them stops the save. */
  stops: boolean;
}

export interface DialogProblems {
  /** At the top of the active mode's panel. */
  mode: DialogText[];
  /** By `rowKey` of the active mode's rows. */
  rows: Map<string, DialogText[]>;
  /** By block index of the active mode. */
  blocks: Map<number, DialogText[]>;
  /** Under the lights of a bar. */
  units: DialogText[];
  footer: DialogText[];
  fields: { manufacturer?: string; model?: string };
  counts: ModeCount[];
}

export const rowKey = (row: Row): string => `${row.block}:${row.index}`;

/** Rows of any mode whose values are the profile's wheel (not a light's own wheel). */
export function rowsUsingWheel(profile: FixtureProfile, mode: Mode, wheel: string): Row[] {
  return modeRows(mode).filter((row) => {
    const block = mode.blocks[row.block];
    const table = channelTable(profile, block.part, block.channels[row.index], blockUnit(profile, block));
    return table?.group === "wheels" && table.key === wheel && table.unit === undefined;
  });
}

function channelLabel(profile: FixtureProfile, mode: Mode, row: Row, attr: string): string {
  const block = mode.blocks[row.block];
  const choice = channelChoice(block.part, blockCategory(profile, block), attr);
  if (!choice) return attr;
  const label = translate(choice.label);
  return choice.index === undefined ? label : `${label} ${choice.index}`;
}

export function problemsForDialog(
  draft: FixtureProfile,
  problems: readonly EditorProblem[],
  active: number,
  notes: readonly HelpNote[],
): DialogProblems {
  const out: DialogProblems = { mode: [], rows: new Map(), blocks: new Map(), units: [], footer: [], fields: {}, counts: [] };
  out.counts = draft.modes.map(() => ({ count: 0, stops: false }));
  const count = (mode: number, stops: boolean): void => {
    const c = out.counts[mode];
    if (!c) return;
    c.count += 1;
    c.stops ||= stops;
  };
  const add = (list: DialogText[], text: string, warning: boolean, problem?: EditorProblem): void => {
    if (!list.some((t) => t.text === text)) list.push(problem ? { text, warning, problem } : { text, warning });
  };
  const onRow = (row: Row, text: string, warning: boolean): void => {
    const key = rowKey(row);
    const list = out.rows.get(key) ?? [];
    add(list, text, warning);
    out.rows.set(key, list);
  };
  const onBlock = (block: number, text: string): void => {
    const list = out.blocks.get(block) ?? [];
    add(list, text, false);
    out.blocks.set(block, list);
  };

  for (const problem of problems) {
    const stops = blocksSave(problem);
    switch (problem.code) {
      case "no-manufacturer":
        out.fields.manufacturer = translate("Give it a manufacturer");
        break;
      case "no-model":
        out.fields.model = translate("Give it a model name");
        break;
      case "no-channels":
        count(problem.mode, stops);
        if (problem.mode !== active) break;
        if (problem.block === undefined) add(out.mode, translate("This mode has no channels."), false, problem);
        else onBlock(problem.block, translate("No channels here."));
        break;
      case "too-many-channels":
        count(problem.mode, stops);
        if (problem.mode === active) add(out.mode, translate("{0} channels: more than a universe holds (512).", { 0: problem.count }), false, problem);
        break;
      case "same-mode-name":
        count(problem.mode, stops);
        if (problem.mode === active) add(out.mode, translate("Another mode has this name."), false, problem);
        break;
      case "same-channel": {
        count(problem.mode, stops);
        const mode = draft.modes[problem.mode];
        if (problem.mode !== active || !mode) break;
        const numbers = problem.rows.map((row) => rowChannelNumber(mode, row));
        const label = channelLabel(draft, mode, problem.rows[0], problem.attr);
        const last = numbers[numbers.length - 1];
        problem.rows.forEach((row, i) => {
          const others = numbers.filter((_, j) => j !== i).join(", ");
          onRow(row, translate("Channel {0} is also {1}: lumvik reads only channel {2}.", { 0: others, 1: label, 2: last }), true);
        });
        break;
      }
      case "no-light":
        count(problem.mode, stops);
        if (problem.mode === active) onBlock(problem.block, translate("Choose the lights these channels drive."));
        break;
      case "no-unit-name":
        add(out.units, translate("Give each light on the bar a name."), false);
        break;
      case "no-slot-name": {
        const text = translate("Slot {0} of {1} has no name.", { 0: problem.slot, 1: translate(tableTitle(problem.wheel)) });
        let used = false;
        draft.modes.forEach((mode, m) => {
          const rows = rowsUsingWheel(draft, mode, problem.wheel);
          if (rows.length === 0) return;
          used = true;
          count(m, stops);
          if (m === active) for (const row of rows) onRow(row, text, false);
        });
        if (!used) add(out.footer, text, false, problem);
        break;
      }
      case "other":
        add(out.footer, problem.text, false, problem);
        break;
    }
  }

  const seen = new Set<string>();
  for (const note of notes) {
    const m = draft.modes.findIndex((mode) => mode.id === note.modeId);
    const row = m < 0 ? undefined : noteRow(draft.modes[m], note);
    if (!row) continue;
    const text = translate("Check: {0}", { 0: note.why });
    const key = `${m}|${rowKey(row)}|${text}`;
    if (seen.has(key)) continue;
    seen.add(key);
    count(m, false);
    if (m === active) onRow(row, text, true);
  }
  return out;
}

export type ProblemTarget =
  | { kind: "field"; field: "manufacturer" | "model" }
  | { kind: "tab"; mode: number }
  | { kind: "block"; mode: number; block: number }
  /** The function select of a row. */
  | { kind: "row"; mode: number; row: Row }
  | { kind: "units" }
  /** The footer's problem line. */
  | { kind: "footer" };

/** Where a click on a problem goes: the mode to make active (when it names one) and what to focus. */
export function problemTarget(draft: FixtureProfile, problem: EditorProblem): ProblemTarget {
  switch (problem.code) {
    case "no-manufacturer":
      return { kind: "field", field: "manufacturer" };
    case "no-model":
      return { kind: "field", field: "model" };
    case "no-channels":
      return problem.block === undefined ? { kind: "tab", mode: problem.mode } : { kind: "block", mode: problem.mode, block: problem.block };
    case "too-many-channels":
    case "same-mode-name":
      return { kind: "tab", mode: problem.mode };
    case "same-channel":
      return { kind: "row", mode: problem.mode, row: problem.rows[0] };
    case "no-light":
      return { kind: "block", mode: problem.mode, block: problem.block };
    case "no-unit-name":
      return { kind: "units" };
    case "no-slot-name":
      for (const [m, mode] of draft.modes.entries()) {
        const [row] = rowsUsingWheel(draft, mode, problem.wheel);
        if (row) return { kind: "row", mode: m, row };
      }
      return { kind: "footer" };
    case "other":
      return otherTarget(draft, problem.text);
  }
}

/** A check's text that names a mode ("mode 4ch: …", "mode 4ch, block 2: …") leads to that mode's tab or block. */
function otherTarget(draft: FixtureProfile, text: string): ProblemTarget {
  const named = /^mode (.+?)(?:, block (\d+))?: /.exec(text);
  if (!named) return { kind: "footer" };
  let mode = draft.modes.findIndex((m) => m.id === named[1]);
  if (mode < 0 && /^\d+$/.test(named[1])) mode = Number(named[1]) - 1;
  if (!draft.modes[mode]) return { kind: "footer" };
  const block = named[2] === undefined ? undefined : Number(named[2]) - 1;
  return block !== undefined && draft.modes[mode].blocks[block] ? { kind: "block", mode, block } : { kind: "tab", mode };
}
