// Which slot each ticked scene or autoloop goes to: back where it was sent before when it
// can, else the first free slots of the chosen bank (scenes) or the first empty slot
// (autoloops); factory autoloops are replaced only where the user put one.
import { isReplaceable, lookBankOf, type AutoloopSlot, type LookSlot, type SlotAssignment } from "./sendTypes";

export interface Ticked {
  id: string;
  back: number | null;
}

const NO_SLOT: SlotAssignment = { slot: null, update: false, replaces: null };

/** The bank (1..4) new scenes go to: the first with room for every scene without a back slot, else the roomiest. */
export function pickNewSceneBank(ticked: readonly Ticked[], slots: readonly LookSlot[]): number {
  const backs = new Set(ticked.flatMap((t) => (t.back === null ? [] : [t.back])));
  const needed = Math.max(1, ticked.length - backs.size);
  const room = [1, 2, 3, 4].map((bank) => slots.filter((s) => s.empty && !backs.has(s.number) && lookBankOf(s.number) === bank).length);
  const first = room.findIndex((n) => n >= needed);
  if (first >= 0) return first + 1;
  let best = 0;
  for (let i = 1; i < 4; i++) if (room[i] > room[best]) best = i;
  return best + 1;
}

export function assignLookSlots(ticked: readonly Ticked[], slots: readonly LookSlot[], bank: number): Map<string, SlotAssignment> {
  const out = new Map<string, SlotAssignment>();
  const held = new Set<number>();
  const backs = new Set(ticked.flatMap((t) => (t.back === null ? [] : [t.back])));
  const rest: Ticked[] = [];
  for (const t of ticked) {
    if (t.back !== null && !held.has(t.back)) {
      held.add(t.back);
      out.set(t.id, { slot: t.back, update: slots.find((s) => s.number === t.back)?.own === true, replaces: null });
    } else rest.push(t);
  }
  const free = slots
    .filter((s) => s.empty && lookBankOf(s.number) === bank && !backs.has(s.number))
    .map((s) => s.number)
    .sort((a, b) => a - b);
  for (const t of rest) {
    const slot = free.shift();
    out.set(t.id, slot === undefined ? NO_SLOT : { slot, update: false, replaces: null });
  }
  // List order, whatever pass gave the slot.
  return new Map(ticked.map((t) => [t.id, out.get(t.id)!]));
}

export interface TickedAutoloop extends Ticked {
  /** The slot the user put it in, if any. */
  pick: number | null;
}

export function assignAutoloopSlots(ticked: readonly TickedAutoloop[], slots: readonly AutoloopSlot[]): Map<string, SlotAssignment> {
  const bySlot = new Map(slots.map((s) => [s.number, s]));
  const given = new Set<number>();
  const chosen = new Map<string, number>();
  const take = (id: string, n: number | null): boolean => {
    const slot = n === null ? undefined : bySlot.get(n);
    if (!slot || given.has(slot.number) || !isReplaceable(slot)) return false;
    given.add(slot.number);
    chosen.set(id, slot.number);
    return true;
  };
  for (const t of ticked) take(t.id, t.pick);
  for (const t of ticked) if (!chosen.has(t.id)) take(t.id, t.back);
  const empties = slots.filter((s) => s.state === "empty").map((s) => s.number).sort((a, b) => a - b);
  for (const t of ticked) {
    if (chosen.has(t.id)) continue;
    const n = empties.find((e) => !given.has(e));
    if (n !== undefined) take(t.id, n);
  }
  return new Map(
    ticked.map((t) => {
      const n = chosen.get(t.id);
      if (n === undefined) return [t.id, NO_SLOT];
      const slot = bySlot.get(n)!;
      return [t.id, { slot: n, update: slot.state === "own", replaces: slot.state === "factory" ? slot.name : null }];
    }),
  );
}
