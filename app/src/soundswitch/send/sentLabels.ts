// How the lists and editors name where an item was sent, and which sent record the live read
// and the send dialog remember for an open item.
import { translate } from "../../base/i18n";
import type { SentRecord } from "../../show/sceneRecords/records";

export const LOOK_SLOTS_PER_BANK = 32;

/** A Static Look slot as its bank's name (else "Bank n") and its place in the bank. */
export function lookSlotLabel(slot: number, bankName: string | null | undefined): string {
  const bank = Math.floor((slot - 1) / LOOK_SLOTS_PER_BANK) + 1;
  const place = ((slot - 1) % LOOK_SLOTS_PER_BANK) + 1;
  return bankName ? `${bankName} · ${place}` : translate("Bank {0} · {1}", { 0: bank, 1: place });
}

/** Where an autoloop was sent, when its record knows the bank number and place. */
export function sentAutoloopLabel(record: SentRecord): string | null {
  if (record.bankNumber === undefined || record.place === undefined) return null;
  return record.bank ? `${record.bank} · ${record.place}` : translate("Bank {0} · {1}", { 0: record.bankNumber, 1: record.place });
}

/** The sent record of the item with that id; else the first in list order that has one, undone or not. */
export function rememberedSent(items: readonly { id: string; sent?: SentRecord }[], id: string | null): SentRecord | null {
  const own = id === null ? undefined : items.find((item) => item.id === id)?.sent;
  return own ?? items.find((item) => item.sent)?.sent ?? null;
}

/** A sent record that still stands (not undone). */
export const standingSent = (record: SentRecord | undefined): SentRecord | null => (record && !record.undone ? record : null);
