// Which items a pane ticks, which autoloop is being placed, where a click on a slot puts it,
// and which bank tab shows.
import { assignAutoloopSlots, type TickedAutoloop } from "./assign";
import type { AutoloopSlot, SendStanding, SlotAssignment, TickMode } from "./sendTypes";

export interface TickItem {
  id: string;
  canSend: boolean;
  standing: SendStanding | null;
}

/**
 * The ticked ids, in list order. `pending` keeps `previous` until the slots are read; for
 * autoloops it ticks only those that find a slot (`fits`).
 */
export function tickedIds(
  mode: TickMode,
  items: readonly TickItem[],
  previous: readonly string[],
  slotsRead: boolean,
  fits?: (ids: readonly string[]) => ReadonlySet<string>,
): string[] {
  const sendable = items.filter((i) => i.canSend);
  switch (mode.mode) {
    case "all":
      return sendable.map((i) => i.id);
    case "none":
      return [];
    case "custom":
      return sendable.filter((i) => mode.ids.has(i.id)).map((i) => i.id);
    case "pending": {
      if (!slotsRead) return [...previous];
      const pending = sendable.filter((i) => i.standing?.state !== "sent").map((i) => i.id);
      if (!fits) return pending;
      const fitting = fits(pending);
      return pending.filter((id) => fitting.has(id));
    }
  }
}

/** Ticking or unticking one row: the pane turns to `custom` with the changed set. */
export function toggleTick(ticked: readonly string[], id: string, on: boolean): TickMode {
  const ids = new Set(ticked);
  if (on) ids.add(id);
  else ids.delete(id);
  return { mode: "custom", ids };
}

/** The autoloops pending ticks: those that get a slot with their picks. */
export const autoloopsThatFit =
  (backs: ReadonlyMap<string, number | null>, picks: ReadonlyMap<string, number>, slots: readonly AutoloopSlot[]) =>
  (ids: readonly string[]): Set<string> => {
    const assigned = assignAutoloopSlots(ids.map((id) => ({ id, back: backs.get(id) ?? null, pick: picks.get(id) ?? null })), slots);
    return new Set(ids.filter((id) => assigned.get(id)?.slot != null));
  };

/** The autoloop being placed: the one last chosen while it stays ticked, else the first ticked one without a slot. */
export function placedAutoloop(chosen: string | null, ticked: readonly string[], assigned: ReadonlyMap<string, SlotAssignment>): string | null {
  if (chosen !== null && ticked.includes(chosen)) return chosen;
  return ticked.find((id) => assigned.get(id)?.slot == null) ?? null;
}

/** Whether the placed autoloop can be put in that slot: an empty or factory slot, or its own back slot. */
export const canPlaceIn = (slot: AutoloopSlot, back: number | null): boolean =>
  slot.state === "empty" || slot.state === "factory" || (slot.state === "own" && slot.number === back);

export interface Placing {
  mode: TickMode;
  picks: Map<string, number>;
  chosen: string | null;
}

/** A click on a slot while `placed` is being placed: it is picked there and placing moves on. */
export function placeInSlot(
  placed: string,
  slot: number,
  ticked: readonly TickedAutoloop[],
  picks: ReadonlyMap<string, number>,
  slots: readonly AutoloopSlot[],
): Placing {
  const next = new Map(picks);
  for (const [id, n] of next) if (n === slot && id !== placed) next.delete(id);
  next.set(placed, slot);
  const assigned = assignAutoloopSlots(ticked.map((t) => ({ ...t, pick: next.get(t.id) ?? null })), slots);
  const waiting = ticked.find((t) => t.id !== placed && assigned.get(t.id)?.slot == null);
  return { mode: { mode: "custom", ids: new Set(ticked.map((t) => t.id)) }, picks: next, chosen: waiting?.id ?? placed };
}

/** Unticking an autoloop drops its pick and ends its placing. */
export function untickAutoloop(id: string, picks: ReadonlyMap<string, number>, chosen: string | null): { picks: Map<string, number>; chosen: string | null } {
  const next = new Map(picks);
  next.delete(id);
  return { picks: next, chosen: chosen === id ? null : chosen };
}

/** The autoloop bank (0-based) shown: the user's tab, else the placed one's, the first ticked one's with a slot, the first empty slot's, else the first. */
export function shownAutoloopBank(
  userTab: number | null,
  placed: string | null,
  ticked: readonly string[],
  assigned: ReadonlyMap<string, SlotAssignment>,
  slots: readonly AutoloopSlot[],
): number {
  if (userTab !== null) return userTab;
  const bankOf = (n: number | null | undefined) => (n == null ? undefined : slots.find((s) => s.number === n)?.bank);
  const placedBank = placed === null ? undefined : bankOf(assigned.get(placed)?.slot);
  if (placedBank !== undefined) return placedBank;
  for (const id of ticked) {
    const bank = bankOf(assigned.get(id)?.slot);
    if (bank !== undefined) return bank;
  }
  return slots.find((s) => s.state === "empty")?.bank ?? 0;
}

/** The autoloop grid's order: by place, slots without one last, then by number. */
export const autoloopGridOrder = (slots: readonly AutoloopSlot[]): AutoloopSlot[] =>
  [...slots].sort((a, b) => (a.place ?? Infinity) - (b.place ?? Infinity) || a.number - b.number);
