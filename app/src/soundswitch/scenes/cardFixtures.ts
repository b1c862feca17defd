// What the light editor's wheel cards need of the picked fixtures: the colour wheel that is
// a fixture's only colour control, the gobo wheels and prism a head's mode drives, and the
// attribute values those cards write.
import { prismValue } from "../../editor/fixtureEditor/tester/PrismPicker";
import { translate } from "../../base/i18n";
import type { CompiledMode } from "../../library/compile";
import type { FixtureProfile, RangeTable, Wheel } from "../../library/profile";
import { wheelSlotValue } from "../../library/wheels";
import { isMovingHeadCategory, type PatchedFixture } from "../../show/linkedGroups";
import { resolveFixture, type FixtureSource } from "../project/fixtureSource";
import { ATTRIBUTE_KEYS, type LightAttributes, type Rgb } from "../../show/sceneRecords/records";
import { colorWheelSlot, plainSlotColors } from "../../show/sceneLooks/sceneChannels";

const RGB = new Set(["red", "green", "blue"]);
const drivesHead = (mode: CompiledMode, attr: string): boolean => mode.slots.some((s) => s.part === "head" && s.attr === attr);

/** The fixture's colour wheel when that is its only colour control: a head colour wheel and no red, green or blue channel. */
export function onlyColorWheel(library: FixtureSource, fixture: PatchedFixture): Wheel | null {
  const resolved = resolveFixture(library, fixture);
  const wheel = resolved?.profile.wheels?.colorWheel;
  if (!resolved || !wheel || !drivesHead(resolved.mode, "colorWheel")) return null;
  return resolved.mode.slots.some((s) => RGB.has(s.attr)) ? null : wheel;
}

/** The wheel the Color card offers instead of the named colours: all picked fixtures one model, each with only that wheel. */
export function pickedColorWheel(library: FixtureSource, fixtures: readonly PatchedFixture[], picked: readonly string[]): Wheel | null {
  const chosen = fixtures.filter((f) => picked.includes(f.id));
  if (chosen.length === 0 || chosen.some((f) => f.fixtureId !== chosen[0].fixtureId)) return null;
  const wheels = chosen.map((f) => onlyColorWheel(library, f));
  return wheels.every((w) => w !== null) ? wheels[0] : null;
}

export interface WheelSwatch {
  slot: number;
  name: string;
  color: Rgb;
}

/** A slot's name as shown; a slot without one by its number. */
export const swatchName = (s: WheelSwatch): string => s.name || translate("Slot {0}", { 0: s.slot + 1 });

/** The wheel's slots that have a colour of their own (mixed slots left out). */
export function wheelSwatches(wheel: Wheel): WheelSwatch[] {
  return plainSlotColors(wheel).flatMap((color, slot) => (color ? [{ slot, name: wheel.slots[slot].name, color }] : []));
}

/** The slot a colour shows on the wheel, with that slot's own colour; null when it maps to none. */
export function colorOnWheel(wheel: Wheel, color: Rgb): WheelSwatch | null {
  const slot = colorWheelSlot(wheel, color);
  return slot === undefined ? null : (wheelSwatches(wheel).find((s) => s.slot === slot) ?? null);
}

/** The slot all the colours map to; undefined when one is unset or they land on different slots. */
export function sharedWheelSlot(wheel: Wheel, colors: readonly (Rgb | null)[]): number | undefined {
  let shared: number | undefined;
  for (const [i, color] of colors.entries()) {
    const slot = color ? colorWheelSlot(wheel, color) : undefined;
    if (slot === undefined || (i > 0 && slot !== shared)) return undefined;
    shared = slot;
  }
  return shared;
}

export type GoboKey = "gobo" | "rotatingGobo";
export const GOBO_KEYS: readonly GoboKey[] = ["gobo", "rotatingGobo"];

/** A picked moving head with the gobo wheels and prism its mode drives. */
export interface AttributeHead<F extends PatchedFixture> {
  fixture: F;
  profile: FixtureProfile;
  /** The mode it stands in today. */
  modeId: string;
  /** The gobo channels of its mode, fixed wheel first. */
  gobos: GoboKey[];
  /** Its prism's ranges, when its mode drives a prism with more than one range. */
  prism: RangeTable | null;
}

/** The picked moving heads whose mode drives a gobo wheel or a prism, in show order. */
export function attributeHeads<F extends PatchedFixture>(library: FixtureSource, fixtures: readonly F[], picked: readonly string[]): AttributeHead<F>[] {
  const heads: AttributeHead<F>[] = [];
  for (const fixture of fixtures) {
    if (!picked.includes(fixture.id)) continue;
    const resolved = resolveFixture(library, fixture);
    if (!resolved || !isMovingHeadCategory(resolved.profile.category)) continue;
    const gobos = GOBO_KEYS.filter((key) => drivesHead(resolved.mode, key));
    const table = resolved.profile.rotations?.["head.prism"];
    const prism = drivesHead(resolved.mode, "prism") && table && table.length > 1 ? table : null;
    if (gobos.length === 0 && !prism) continue;
    heads.push({ fixture, profile: resolved.profile, modeId: library.currentModeId(fixture.fixtureId, fixture.modeId), gobos, prism });
  }
  return heads;
}

/** Whether the heads are all one model in one mode (none counts as not). */
export function oneModelAndMode(heads: readonly AttributeHead<PatchedFixture>[]): boolean {
  return heads.length > 0 && heads.every((h) => h.fixture.fixtureId === heads[0].fixture.fixtureId && h.modeId === heads[0].modeId);
}

/** What switching Gobo on sets on a head: its gobo wheel's slot 1 (else slot 0); without a gobo wheel, the same on its rotating wheel. */
export function goboSetValues(head: AttributeHead<PatchedFixture>): Partial<Record<GoboKey, number>> {
  for (const key of head.gobos) {
    const wheel = head.profile.wheels?.[key];
    const value = wheel ? (wheelSlotValue(wheel, 1) ?? wheelSlotValue(wheel, 0)) : undefined;
    if (value !== undefined) return { [key]: value };
  }
  return {};
}

/** The value that puts the prism in: still (index, else stop), else spinning. */
export function prismInValue(table: RangeTable): number | undefined {
  return prismValue(table, "in") ?? prismValue(table, "spin");
}

/** New attribute values; null takes one out. */
export type AttributePatch = { [K in keyof LightAttributes]?: number | null };

/** The attributes with the patch laid over them; null when none is left. */
export function withAttributes(current: LightAttributes | null, patch: AttributePatch): LightAttributes | null {
  const next: LightAttributes = {};
  for (const key of ATTRIBUTE_KEYS) {
    const value = key in patch ? patch[key] : current?.[key];
    if (value !== undefined && value !== null) next[key] = value;
  }
  return Object.keys(next).length > 0 ? next : null;
}
