// The look builder: the DMX values that show one light of a scene on a fixture, laid over
// what the fixture receives live. With a SoundSwitch channel table only the channels
// SoundSwitch drives are set, so the preview shows what SoundSwitch will play.
import { toCoarseFine, type PanTilt } from "../../library/aim";
import type { CompiledMode, Slot } from "../../library/compile";
import type { FixtureProfile, Wheel } from "../../library/profile";
import { wheelSlotValue } from "../../library/wheels";
import { SS_INTENSITY, SS_STROBE, attributeOn, drivenBy, drivesSlot, type ChannelTable } from "./channelTable";
import { colorDistance } from "./colours";
import { ATTRIBUTE_KEYS, type LightAttributes, type Rgb } from "../sceneRecords/records";
import { dimmerValue, fineByte, shutterStrobeRange, strobeTableFor, strobeValue } from "./shutterValues";

/** One fixture's look: a scene light's values with the aim the stage worked out for it. */
export interface Look {
  intensity: number | null;
  color: Rgb | null;
  strobe: number | null;
  aim: PanTilt | null;
  attributes?: LightAttributes | null;
}

/** Channel offset (0-based in the footprint) to DMX value. */
export type ChannelValues = Map<number, number>;

const RGB = new Set(["red", "green", "blue"]);
const OTHER_EMITTERS = new Set(["white", "warmWhite", "amber", "yellow", "lime", "uv"]);
export const isEmitterSlot = (attr: string): boolean => RGB.has(attr) || OTHER_EMITTERS.has(attr);

interface SlotGroup {
  slots: Slot[];
  /** Each slot's shutter-table key ("head." or "ring." and its attribute). */
  keys: string[];
  dimmed: boolean;
  fine: Record<string, number>;
}

const groupCache = new WeakMap<CompiledMode, SlotGroup[]>();

/** The mode's slots by part and cell, in the order their first slot appears; a master dimmer dims every cell. */
function slotGroups(mode: CompiledMode): SlotGroup[] {
  const cached = groupCache.get(mode);
  if (cached) return cached;
  const byKey = new Map<string, SlotGroup>();
  for (const slot of mode.slots) {
    const key = slot.part === "cells" ? `cells:${slot.cell}` : slot.part;
    let group = byKey.get(key);
    if (!group) byKey.set(key, (group = { slots: [], keys: [], dimmed: false, fine: {} }));
    group.slots.push(slot);
    group.keys.push(tableKey(slot));
    if (slot.attr === "dimmer") group.dimmed = true;
    if (slot.attr === "panFine" || slot.attr === "tiltFine") group.fine[slot.attr] = slot.offset;
  }
  const headDimmed = byKey.get("head")?.dimmed ?? false;
  const groups = [...byKey.entries()].map(([key, g]) => ({ ...g, dimmed: g.dimmed || (headDimmed && key.startsWith("cells:")) }));
  groupCache.set(mode, groups);
  return groups;
}

const tableKey = (slot: Slot): string => `${slot.part === "ring" ? "ring" : "head"}.${slot.attr}`;

function hexRgb(hex: string): Rgb | undefined {
  const m = /^#?([0-9a-f]{6})$/i.exec(hex.trim());
  if (!m) return undefined;
  const n = parseInt(m[1], 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

const wheelColors = new WeakMap<Wheel, (Rgb | undefined)[]>();

/** The colours of a wheel's plain slots (undefined for a slot without one or a mixed slot). */
export function plainSlotColors(wheel: Wheel): (Rgb | undefined)[] {
  let colors = wheelColors.get(wheel);
  if (!colors) {
    colors = wheel.slots.map((slot) => (slot.hex && !(slot.mix && slot.mix.length > 0) ? hexRgb(slot.hex) : undefined));
    wheelColors.set(wheel, colors);
  }
  return colors;
}

/** The colour-wheel slot nearest to a colour, among plain slots with a colour; the first among equals. */
export function colorWheelSlot(wheel: Wheel, color: Rgb): number | undefined {
  let best: number | undefined;
  let bestDistance = Infinity;
  plainSlotColors(wheel).forEach((rgb, i) => {
    if (!rgb) return;
    const d = colorDistance(rgb, color);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  });
  return best;
}

/** Whether the look's attributes apply: with a table, only when each lands on a channel SoundSwitch has an attribute on. */
function attributesApply(mode: CompiledMode, look: Look, table: ChannelTable | null | undefined): boolean {
  if (!look.attributes) return false;
  if (!table) return true;
  return ATTRIBUTE_KEYS.every((key) => {
    if (look.attributes![key] === undefined) return true;
    const slot = mode.slots.find((s) => s.part === "head" && s.attr === key);
    return slot !== undefined && (table.byChannel.get(slot.offset)?.length ?? 0) > 0;
  });
}

/** Where the look builder writes: a Map, or a denser store of the compile's own. */
export interface ValueSink {
  set(offset: number, value: number): unknown;
}

/** The DMX values that show the look on the fixture (a multi-light fixture: on every light of it). */
export function sceneChannelValues(profile: FixtureProfile, mode: CompiledMode, look: Look, table?: ChannelTable | null): ChannelValues {
  const out: ChannelValues = new Map();
  writeChannelValues(profile, mode, look, table ?? null, out);
  return out;
}

/** `sceneChannelValues` written into a sink; a later unit of a multi-light fixture overwrites an earlier one. */
export function writeChannelValues(profile: FixtureProfile, mode: CompiledMode, look: Look, table: ChannelTable | null, out: ValueSink): void {
  if (mode.units.length > 0) {
    for (const unit of mode.units) writeChannelValues(unit.fixture, unit.mode, look, table, out);
    return;
  }
  const attributes = attributesApply(mode, look, table) ? look.attributes! : null;
  for (const group of slotGroups(mode)) {
    const f = group.dimmed || look.intensity === null ? 1 : look.intensity;
    for (let i = 0; i < group.slots.length; i++) {
      const slot = group.slots[i];
      if (table && drivesSlot(table, slot.offset, slot.attr) === false) continue;
      const v = slotValue(profile, mode, look, table, group, slot, group.keys[i], f, attributes, out);
      if (v !== undefined) out.set(slot.offset, v);
    }
  }
}

/** The value the first fitting rule gives the slot; a head's aim also sets its fine channel in `out`. */
function slotValue(
  profile: FixtureProfile, mode: CompiledMode, look: Look, table: ChannelTable | null | undefined,
  group: SlotGroup, slot: Slot, key: string, f: number, attributes: LightAttributes | null, out: ValueSink,
): number | undefined {
  const { attr, offset } = slot;
  if (attr === "dimmer") {
    const level = !table || drivenBy(table, offset, [SS_INTENSITY]) !== false ? look.intensity : null;
    const strobe = !table || drivenBy(table, offset, [SS_STROBE]) !== false ? look.strobe : null;
    return dimmerValue(profile, mode, key, level, strobe, attributeOn(table, offset, SS_STROBE));
  }
  if (attr === "dimmerFine") {
    return look.intensity !== null ? fineByte(look.intensity) : undefined;
  }
  if ((attr === "strobe" || attr === "shutter") && (look.intensity !== null || look.strobe !== null)) {
    return strobeValue(profile, mode, key, look.strobe ?? 0, attributeOn(table, offset, SS_STROBE));
  }
  if (attr === "laserColor" && look.intensity === 0 && !group.dimmed && profile.wheels?.laserColor) {
    const wheel = profile.wheels.laserColor;
    const dark = wheel.slots.findIndex((s) => !s.mix || s.mix.length === 0);
    return dark >= 0 ? wheelSlotValue(wheel, dark) : undefined;
  }
  if (RGB.has(attr) && look.color) {
    const component = look.color[attr === "red" ? 0 : attr === "green" ? 1 : 2];
    return dimmerValue(profile, mode, key, (component * f) / 255, null);
  }
  if (OTHER_EMITTERS.has(attr) && look.color) {
    return 0;
  }
  if (attr === "colorWheel" && look.color && profile.wheels?.colorWheel) {
    const wheel = profile.wheels.colorWheel;
    const index = colorWheelSlot(wheel, look.color);
    return index !== undefined ? wheelSlotValue(wheel, index) : undefined;
  }
  if (slot.part === "head" && attributes && attributes[attr as keyof LightAttributes] !== undefined) {
    return attributes[attr as keyof LightAttributes];
  }
  if (slot.part === "head" && (attr === "pan" || attr === "tilt") && look.aim) {
    const fineSlot = group.fine[`${attr}Fine`];
    const bytes = toCoarseFine(look.aim[attr], fineSlot !== undefined);
    if (fineSlot !== undefined) out.set(fineSlot, bytes.fine);
    return bytes.coarse;
  }
  return undefined;
}

/** The same look builder under the name the channel tester knows it by. */
export const lookChannelValues = sceneChannelValues;

/** The channels whose live value the intensity scales: a dimming without colour on lights without a dimmer. */
export function scaledChannels(mode: CompiledMode, look: Look, table?: ChannelTable | null): number[] {
  if (look.intensity === null || look.color !== null) return [];
  if (mode.units.length > 0) return unionOver(mode, (unit) => scaledChannels(unit, look, table));
  const out: number[] = [];
  for (const group of slotGroups(mode)) {
    if (group.dimmed) continue;
    for (const s of group.slots) if (isEmitterSlot(s.attr) && !(table && drivesSlot(table, s.offset, s.attr) === false)) out.push(s.offset);
  }
  return sortedUnique(out);
}

/** The channels the 18 Hz flash zeroes to show a strobe on lights that cannot strobe themselves. */
export function flashedChannels(profile: FixtureProfile, mode: CompiledMode, look: Look, table?: ChannelTable | null): number[] {
  if (look.strobe === null || look.strobe === 0) return [];
  const refused = (s: Slot): boolean => !!table && drivesSlot(table, s.offset, s.attr) === false;
  if (table?.complete) {
    const strobingCells = new Set(table.attributes.filter((a) => a.id === SS_STROBE).map((a) => a.cell));
    const channels = new Set<number>();
    for (const a of table.attributes) {
      if (strobingCells.has(a.cell)) continue;
      channels.add(a.channel);
      if (a.fine !== null) channels.add(a.fine);
    }
    return sortedUnique(mode.slots.filter((s) => channels.has(s.offset) && isEmitterSlot(s.attr) && !refused(s)).map((s) => s.offset));
  }
  if (mode.units.length > 0) {
    return sortedUnique(mode.units.flatMap((u) => flashedChannels(u.fixture, u.mode, look, table)));
  }
  const out: number[] = [];
  for (const group of slotGroups(mode)) {
    const canStrobe = group.slots.some(
      (s) => s.attr === "strobe" || s.attr === "shutter" || shutterStrobeRange(strobeTableFor(profile, mode, tableKey(s))) !== undefined,
    );
    if (canStrobe) continue;
    for (const s of group.slots) if (isEmitterSlot(s.attr) && !refused(s)) out.push(s.offset);
  }
  return sortedUnique(out);
}

const unionOver = (mode: CompiledMode, of: (unit: CompiledMode) => number[]): number[] =>
  sortedUnique(mode.units.flatMap((u) => of(u.mode)));

const sortedUnique = (list: number[]): number[] => [...new Set(list)].sort((a, b) => a - b);

/** The offsets of the mode's pan and tilt slots (centred when the universe was never received). */
export const homeChannels = (mode: CompiledMode): number[] =>
  sortedUnique(mode.slots.filter((s) => s.attr === "pan" || s.attr === "tilt").map((s) => s.offset));
