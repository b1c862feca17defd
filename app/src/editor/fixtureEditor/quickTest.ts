// The DMX values of the preview's quick test: the fixed looks ("All on", a colour,
// "Off"), the look that shows the focused rows of the channel table alone, and values
// that stay with their channels when the mode changes.
import { translate } from "../../base/i18n";
import { hexToLinear, type Rgb } from "../../library/colour";
import { type CompiledMode, type Slot, unitProfile } from "../../library/compile";
import { decodeLight } from "../../library/decode";
import type { FixtureProfile, RangeTable, Unit, Wheel } from "../../library/profile";
import { wheelSlotValue } from "../../library/wheels";
import { defaultProgramOffMax, strobeOffMaxOf } from "./limits";
import { channelTable } from "./rows";

export type QuickTestLook = "as-set" | "all" | "red" | "green" | "blue" | "off";

const COLOUR_CHANNELS = new Set(["red", "green", "blue", "white", "warmWhite", "amber", "lime", "uv"]);
const TEST_COLOURS: Record<"red" | "green" | "blue", Rgb> = { red: [1, 0, 0], green: [0, 1, 0], blue: [0, 0, 1] };
const MIDDLE = 128;

const middle = (from: number, to: number): number => Math.round((from + to) / 2);
const isColour = (slot: Slot): boolean => COLOUR_CHANNELS.has(slot.attr);

/** The profile a channel is read in: its light's in a bar, else the fixture's. */
function viewOf(profile: FixtureProfile, slot: Slot): { view: FixtureProfile; unit?: Unit } {
  const index = slot.units?.[0];
  const unit = index === undefined ? undefined : profile.units?.[index];
  return unit ? { view: unitProfile(profile, unit), unit } : { view: profile };
}

function shutterTable(profile: FixtureProfile, compiled: CompiledMode, slot: Slot): RangeTable | undefined {
  const key = `${slot.part === "ring" ? "ring" : "head"}.${slot.attr}`;
  return compiled.shutter?.[key] ?? viewOf(profile, slot).view.shutter?.[key];
}

function tableOf(profile: FixtureProfile, slot: Slot): { group: "rotations"; table: RangeTable } | { group: "wheels"; wheel: Wheel } | undefined {
  const { view, unit } = viewOf(profile, slot);
  const ref = channelTable(profile, slot.part, slot.attr, unit);
  if (ref?.group === "rotations") {
    const table = view.rotations?.[ref.key];
    return table ? { group: "rotations", table } : undefined;
  }
  if (ref?.group === "wheels") {
    const wheel = view.wheels?.[ref.key];
    return wheel ? { group: "wheels", wheel } : undefined;
  }
  return undefined;
}

/** A dimmer's full-open value: where its shutter table opens, else 255. */
function dimmerOn(table: RangeTable | undefined): number {
  if (!table) return 255;
  const open = table.find((r) => r.kind === "open");
  const dim = [...table].reverse().find((r) => r.kind === "dim");
  const value = open ? open.from : dim ? dim.to : 0;
  return value === 0 ? 255 : value;
}

const strobeOpen = (table: RangeTable): number | undefined => table.find((r) => r.kind === "open")?.from;

function slotColours(wheel: Wheel, slot: number): Rgb[] {
  const s = wheel.slots[slot];
  const hexes = Array.isArray(s?.mix) ? s.mix : s?.hex ? [s.hex] : [];
  return hexes.length > 0 ? hexes.map(hexToLinear) : [[1, 1, 1]];
}

/** The value of the slot closest to a colour, or of the brightest slot without one. */
function closestSlotValue(wheel: Wheel, colour: Rgb | undefined): number | undefined {
  let best: number | undefined;
  let bestScore = Infinity;
  wheel.slots.forEach((_, n) => {
    const value = wheelSlotValue(wheel, n);
    if (value === undefined) return;
    const colours = slotColours(wheel, n);
    const score = colour
      ? colours.reduce((sum, c) => sum + (c[0] - colour[0]) ** 2 + (c[1] - colour[1]) ** 2 + (c[2] - colour[2]) ** 2, 0) / colours.length
      : -colours.reduce((sum, c) => sum + c[0] + c[1] + c[2], 0); // a mix shows all its colours at once
    if (score < bestScore) {
      bestScore = score;
      best = value;
    }
  });
  return best;
}

/** One value a DMX channel for a fixed look of the quick test. */
export function quickTestValues(profile: FixtureProfile, compiled: CompiledMode, look: Exclude<QuickTestLook, "as-set">): number[] {
  const values = new Array<number>(compiled.footprint).fill(0);
  if (look === "off") return values;
  const colour = look === "all" ? undefined : TEST_COLOURS[look];
  for (const slot of compiled.slots) {
    const set = (value: number | undefined): void => {
      if (value !== undefined) values[slot.offset] = value;
    };
    if (slot.attr === "dimmer") set(dimmerOn(shutterTable(profile, compiled, slot)));
    else if (isColour(slot)) set(look === "all" || slot.attr === look ? 255 : 0);
    else if (slot.attr === "strobe") {
      const table = shutterTable(profile, compiled, slot);
      if (table) set(strobeOpen(table));
    } else if (slot.attr === "laserColor" || (slot.attr === "colorWheel" && colour)) {
      const table = tableOf(profile, slot);
      if (table?.group === "wheels") set(closestSlotValue(table.wheel, colour));
    }
  }
  return values;
}

const STROBING = new Set(["strobe", "pulse", "random"]);

/** The first value that selects the lowest slot after slot 0. */
function firstSlotValue(wheel: Wheel): number | undefined {
  for (let slot = 1; slot < wheel.slots.length; slot++)
    for (const r of wheel.ranges) {
      if (r.kind === "slot" && r.slot === slot) return r.from;
      if (r.kind === "slots" && r.width !== undefined && r.width > 0 && slot >= (r.first ?? 0)) {
        const start = r.from + (slot - (r.first ?? 0)) * r.width;
        if (start <= r.to) return start;
      }
    }
  return undefined;
}

/** The value that shows what one focused channel does. */
function testValue(profile: FixtureProfile, compiled: CompiledMode, slot: Slot): number {
  const attr = slot.attr;
  if (attr === "strobe") {
    const range = shutterTable(profile, compiled, slot)?.find((r) => STROBING.has(r.kind));
    if (range) return middle(range.from, range.to);
    return middle(strobeOffMaxOf(compiled.def, viewOf(profile, slot).unit) + 1, 255);
  }
  if (attr === "program") return middle((compiled.def.programOffMax ?? defaultProgramOffMax(viewOf(profile, slot).view.category)) + 1, 255);
  if (attr === "pan" || attr === "panFine") return 64;
  if (attr === "tilt" || attr === "tiltFine") return 191;
  if (attr === "dimmer" || COLOUR_CHANNELS.has(attr)) return 255;
  const table = tableOf(profile, slot);
  if (table?.group === "wheels") {
    const first = firstSlotValue(table.wheel);
    if (first !== undefined) return first;
    const ranges = table.wheel.ranges;
    const range = ranges.length > 1 ? ranges[1] : ranges[0];
    return range ? range.from : MIDDLE;
  }
  if (table?.group === "rotations") {
    const range = table.table.find((r) => r.kind === "spin") ?? table.table[table.table.length - 1];
    return range ? middle(range.from, range.to) : MIDDLE;
  }
  return MIDDLE;
}

const lightAndPixel = (slot: Slot): string => `${(slot.units ?? []).join(",")}|${slot.cell}`;

/**
 * The look that shows the focused channels (0-based offsets) alone, from the values shown:
 * the light opened, colours it mixes cleared, and each focused channel at its test value.
 */
export function focusValues(profile: FixtureProfile, compiled: CompiledMode, shown: readonly number[], focused: readonly number[]): number[] {
  const values = Array.from({ length: compiled.footprint }, (_, i) => shown[i] ?? 0);
  const isFocused = new Set(focused);
  const focusedSlots = compiled.slots.filter((s) => isFocused.has(s.offset));
  const allOn = quickTestValues(profile, compiled, "all");
  const focusedColourLights = new Set(focusedSlots.filter(isColour).map(lightAndPixel));
  for (const slot of compiled.slots) {
    if (isFocused.has(slot.offset)) continue;
    if (slot.attr === "dimmer" && values[slot.offset] === 0) values[slot.offset] = allOn[slot.offset];
    if (slot.attr === "strobe" && shutterTable(profile, compiled, slot)) values[slot.offset] = allOn[slot.offset];
    if (isColour(slot) && focusedColourLights.has(lightAndPixel(slot))) values[slot.offset] = 0;
  }
  const colours = compiled.slots.filter(isColour);
  if (focusedSlots.some((s) => s.attr === "dimmer") && colours.every((s) => values[s.offset] === 0))
    for (const slot of colours) values[slot.offset] = 255;
  for (const slot of focusedSlots) values[slot.offset] = testValue(profile, compiled, slot);
  return values;
}

/** A key per channel that finds the same channel in another mode of the fixture. */
export function channelValueKeys(compiled: CompiledMode): string[] {
  const seen = new Map<string, number>();
  return compiled.slots.map((slot) => {
    const base = [slot.part, (slot.units ?? []).join(","), slot.cell, slot.attr].join("|");
    const n = seen.get(base) ?? 0;
    seen.set(base, n + 1);
    return `${base}|${n}`;
  });
}

/** Values moved to the channels with the same keys; channels new to the mode start at 0. */
export function carryValues(before: readonly string[], values: readonly number[], after: readonly string[]): number[] {
  const byKey = new Map(before.map((key, i) => [key, values[i] ?? 0]));
  return after.map((key) => byKey.get(key) ?? 0);
}

/** "3 · Left · Pixel 2 · Red": channel, lights, pixel and function. */
export function sliderLabel(profile: FixtureProfile, slot: Slot, functionLabel: string): string {
  const parts = [String(slot.offset + 1)];
  const names = (slot.units ?? []).map((i) => profile.units?.[i]?.name ?? "").filter((n) => n !== "");
  if (names.length > 0) parts.push(names.join(", "));
  if (slot.cell >= 0) parts.push(translate("Pixel {0}", { 0: slot.cell + 1 }));
  parts.push(functionLabel);
  return parts.join(" · ");
}

/** Moments a look is sampled at to tell whether it moves (a strobe, a spin, a program). */
const SAMPLE_MS = [0, 90, 210, 330, 480, 650, 850];

/** Whether the look differs at any of the sample moments, so the preview must keep drawing. */
export function lookChangesWithTime(profile: FixtureProfile, compiled: CompiledMode, values: readonly number[]): boolean {
  const drawn = SAMPLE_MS.map((ms) => JSON.stringify(decodeLight(profile, compiled, values, 1, ms)));
  return drawn.some((d) => d !== drawn[0]);
}
