// What the send dialog reads of the native SoundSwitch commands: Static Look slots, autoloop
// slots, the send log and failures, each read tolerantly from the command's answer.

export interface LookSlot {
  number: number;
  name: string;
  bank: string | null;
  empty: boolean;
  own: boolean;
  fingerprint: string | null;
}

export type AutoloopSlotState = "empty" | "emptyNotFilled" | "factory" | "own" | "other";

export interface AutoloopSlot {
  number: number;
  /** 0-based bank index, 0..3. */
  bank: number;
  bankName: string | null;
  /** 1-based place in its bank. */
  place: number | null;
  name: string | null;
  state: AutoloopSlotState;
  fingerprint: string | null;
}

export interface SentSlot {
  venue: string;
  slot: number;
  name: string;
}

export interface SendLogEntry {
  atMs: number;
  undoneAtMs: number | null;
  looks: SentSlot[];
  autoloops: SentSlot[];
}

export interface UndoAnswer {
  atMs: number;
  looks: SentSlot[];
  autoloops: SentSlot[];
}

export type { ReadFailure as SendFailure } from "../importDialog/importTexts";
export { readFailure as sendFailure } from "../importDialog/importTexts";

export type SendKind = "scenes" | "autoloops";

export interface SendStanding {
  state: "new" | "changed" | "sent";
  back: number | null;
  taken: boolean;
}

export interface SlotAssignment {
  slot: number | null;
  update: boolean;
  /** Autoloops: the name of the factory autoloop the send replaces. */
  replaces: string | null;
}

export type TickMode = { mode: "pending" } | { mode: "all" } | { mode: "none" } | { mode: "custom"; ids: ReadonlySet<string> };

type Raw = Record<string, unknown>;
const text = (v: unknown): string | null => (typeof v === "string" ? v : null);
const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);

export function readLookSlots(answer: readonly Raw[]): LookSlot[] {
  return answer.flatMap((s) => {
    const number = num(s.number);
    if (number === null) return [];
    return [{ number, name: text(s.name) ?? "", bank: text(s.bank), empty: s.empty === true, own: s.own === true, fingerprint: text(s.fingerprint) }];
  });
}

const STATES: readonly AutoloopSlotState[] = ["empty", "emptyNotFilled", "factory", "own", "other"];

export function readAutoloopSlots(answer: readonly Raw[]): AutoloopSlot[] {
  return answer.flatMap((s) => {
    const number = num(s.number);
    const state = STATES.find((k) => k === s.state);
    if (number === null || !state) return [];
    return [{ number, bank: num(s.bank) ?? Math.floor((number - 1) / 32), bankName: text(s.bankName), place: num(s.place), name: text(s.name), state, fingerprint: text(s.fingerprint) }];
  });
}

const sentSlots = (list: unknown): SentSlot[] =>
  Array.isArray(list)
    ? list.flatMap((e: Raw) => (e && num(e.slot) !== null ? [{ venue: text(e.venue) ?? "", slot: num(e.slot)!, name: text(e.name) ?? "" }] : []))
    : [];

export function readSendLog(answer: readonly Raw[]): SendLogEntry[] {
  return answer.flatMap((e) => {
    const atMs = num(e.atMs);
    if (atMs === null) return [];
    return [{ atMs, undoneAtMs: num(e.undoneAtMs), looks: sentSlots(e.looks), autoloops: sentSlots(e.autoloops) }];
  });
}

export function readUndoAnswer(answer: Raw): UndoAnswer {
  return { atMs: num(answer.atMs) ?? 0, looks: sentSlots(answer.looks), autoloops: sentSlots(answer.autoloops) };
}

export const isReplaceable = (slot: AutoloopSlot): boolean => slot.state === "empty" || slot.state === "factory" || slot.state === "own";

/** Static Look slot n's bank (1..4) and place (1..32). */
export const lookBankOf = (n: number): number => Math.floor((n - 1) / 32) + 1;
export const lookPlaceOf = (n: number): number => ((n - 1) % 32) + 1;
