// How banks, autoloop slots, sends and their outcomes read in the send dialog (a Static Look
// slot and a sent record read as the scenes panel names them).
import { translate } from "../../base/i18n";
import type { AutoloopSlot, SendLogEntry, SendKind } from "./sendTypes";

export { lookSlotLabel, sentAutoloopLabel } from "./sentLabels";

/** `bank` is 1-based. */
export const bankLabel = (bank: number, name: string | null | undefined): string => name || translate("Bank {0}", { 0: bank });

export const autoloopSlotLabel = (slot: AutoloopSlot): string =>
  bankLabel(slot.bank + 1, slot.bankName) + (slot.place !== null ? ` · ${slot.place}` : "");

/** The undo button's summary of a send. */
export function sendSummary(entry: SendLogEntry): string {
  const loops = entry.autoloops.length;
  if (loops > 0) return loops === 1 ? translate("1 autoloop") : translate("{0} autoloops", { 0: loops });
  if (entry.looks.length === 1) return `\u201c${entry.looks[0].name}\u201d`;
  return translate("{0} scenes", { 0: entry.looks.length });
}

/**
 * The message after a send: the slots sent to, with the label and bank of each (null for a
 * slot the list does not hold).
 */
export function sentMessage(kind: SendKind, sent: readonly { label: string; bank: string | null }[]): string {
  const count = sent.length;
  const banks = new Set(sent.map((s) => s.bank));
  const oneBank = banks.size === 1 && !banks.has(null) ? sent[0].bank : null;
  if (kind === "scenes") {
    if (count === 1) return translate("Sent as a Static Look to {0}. Open SoundSwitch to play it.", { 0: sent[0].label });
    if (oneBank !== null) return translate("Sent {0} scenes to {1}. Open SoundSwitch to play them.", { 0: count, 1: oneBank });
    return translate("Sent {0} scenes. Open SoundSwitch to play them.", { 0: count });
  }
  if (count === 1 && oneBank !== null) return translate("Sent as an autoloop to {0}. Open SoundSwitch to play it.", { 0: sent[0].label });
  if (count > 1 && oneBank !== null) return translate("Sent {0} autoloops to {1}. Open SoundSwitch to play them.", { 0: count, 1: oneBank });
  return translate("Sent {0} autoloops. Open SoundSwitch to play them.", { 0: count });
}

/** A project as the dialog lists it: the last part of its path. */
export function projectName(path: string): string {
  const parts = path.split(/[/\\]/).filter((p) => p !== "");
  return parts[parts.length - 1] ?? path;
}
