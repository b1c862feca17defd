// What a channel's value does, in words, read through the decoder's own tables, and
// the values worth jumping to. The texts stay English, as the tester shows them.
import type { CompiledMode } from "../../library/compile";
import type { FixtureProfile, Part, RangeDef, RangeTable, Wheel } from "../../library/profile";
import { findRange, rangeFraction, shutterState, strobeState } from "../../library/shutter";
import { rotationState, wheelState } from "../../library/wheels";

const KIND_LABELS: Readonly<Record<string, string>> = {
  open: "Open",
  closed: "Closed",
  strobe: "Strobe",
  pulse: "Pulse",
  burst: "Burst",
  random: "Random strobe",
};

const oneDecimalBelow10 = (v: number): string => (v < 10 ? v.toFixed(1) : String(Math.round(v)));

/** "12 Hz", "2.5 Hz", or a slow rate as its period: "every 20 s", "every 1.5 min", "every 2.0 h". */
export function rateText(hz: number): string {
  if (hz >= 0.1) return `${oneDecimalBelow10(hz)} Hz`;
  const seconds = 1 / hz;
  if (seconds < 60) return `every ${Math.round(seconds)} s`;
  if (seconds < 3600) return `every ${(seconds / 60).toFixed(1)} min`;
  return `every ${(seconds / 3600).toFixed(1)} h`;
}

const rpmText = (rpm: number): string => `${oneDecimalBelow10(Math.abs(rpm))} rpm`;

interface ChannelTables {
  shutter?: RangeTable;
  rotation?: RangeTable;
  wheel?: Wheel;
  strobeOffMax?: number;
}

function tablesOf(profile: FixtureProfile, mode: CompiledMode, part: Part, attr: string): ChannelTables {
  const key = part === "cells" ? `head.${attr}` : `${part}.${attr}`;
  const tables: ChannelTables = {
    shutter: mode.shutter?.[key] ?? profile.shutter?.[key],
    rotation: profile.rotations?.[key],
    wheel: part === "ring" ? undefined : profile.wheels?.[attr],
  };
  if (attr === "strobe" && mode.def.strobeOffMax !== undefined) tables.strobeOffMax = mode.def.strobeOffMax;
  return tables;
}

function shutterMeaning(table: RangeTable, value: number): string | undefined {
  const range = findRange(table, value);
  if (!range) return undefined;
  if (range.kind === "dim") return `Dimmer ${Math.round(rangeFraction(range, value) * 100)}%`;
  const label = KIND_LABELS[range.kind] ?? range.kind;
  const state = shutterState(table, value);
  return "hz" in state && state.hz > 0 ? `${label} ${rateText(state.hz)}` : label;
}

function rotationMeaning(table: RangeTable, value: number): string | undefined {
  const range = findRange(table, value);
  if (!range) return undefined;
  const state = rotationState(table, value);
  if (state.mode === "out") return "Out";
  if (state.mode === "angle") return `At ${Math.round(state.deg)}°`;
  if (range.kind === "stop" || state.rpm === 0) return "Stopped";
  return `Spinning ${state.rpm > 0 ? "clockwise" : "counterclockwise"}, ${rpmText(state.rpm)}`;
}

const slotName = (wheel: Wheel, slot: number): string => {
  const name = wheel.slots[slot]?.name?.trim();
  return name ? name : `Slot ${slot + 1}`;
};

function wheelMeaning(wheel: Wheel, value: number): string | undefined {
  if (!findRange(wheel.ranges, value)) return undefined;
  const state = wheelState(wheel, value);
  switch (state.kind) {
    case "slot":
      return slotName(wheel, state.slot);
    case "split":
      return `${slotName(wheel, state.a)} + ${slotName(wheel, state.b)}`;
    case "shake":
      return `${slotName(wheel, state.slot)}, shaking`;
    case "stop":
      return "Stopped";
    case "spin":
      if (state.rpm === 0) return "Stopped";
      return `Scrolling ${state.rpm > 0 ? "clockwise" : "counterclockwise"}, ${rpmText(state.rpm)}`;
  }
}

/** What `value` does on the channel, or undefined when no table covers it. */
export function valueMeaning(profile: FixtureProfile, mode: CompiledMode, part: Part, attr: string, value: number): string | undefined {
  const tables = tablesOf(profile, mode, part, attr);
  if (tables.shutter) return shutterMeaning(tables.shutter, value);
  if (tables.strobeOffMax !== undefined) {
    const state = strobeState(value, tables.strobeOffMax, mode.def.strobeHz);
    return state.kind === "open" ? "No strobe" : `Strobe ${rateText(state.hz)}`;
  }
  if (tables.rotation) return rotationMeaning(tables.rotation, value);
  if (tables.wheel) return wheelMeaning(tables.wheel, value);
  return undefined;
}

const starts = (ranges: readonly RangeDef[]): number[] => ranges.map((r) => r.from);

function wheelStarts(wheel: Wheel): number[] {
  const out: number[] = [];
  for (const r of wheel.ranges) {
    out.push(r.from);
    if ((r.kind === "slots" || r.kind === "splits" || r.kind === "shakes") && r.width !== undefined && r.width > 0)
      for (let v = r.from + r.width; v <= r.to; v += r.width) out.push(v);
  }
  return out;
}

export interface JumpTarget {
  value: number;
  meaning: string;
}

/** The values where the channel starts doing something else, each with what it does. */
export function jumpTargets(profile: FixtureProfile, mode: CompiledMode, part: Part, attr: string): JumpTarget[] {
  const tables = tablesOf(profile, mode, part, attr);
  let values: number[] = [];
  if (tables.shutter) values = starts(tables.shutter);
  else if (tables.strobeOffMax !== undefined) values = [0, tables.strobeOffMax + 1];
  else if (tables.rotation) values = starts(tables.rotation);
  else if (tables.wheel) values = wheelStarts(tables.wheel);
  const out: JumpTarget[] = [];
  for (const value of [...new Set(values)].filter((v) => v >= 0 && v <= 255).sort((a, b) => a - b)) {
    const meaning = valueMeaning(profile, mode, part, attr, value);
    if (meaning !== undefined) out.push({ value, meaning });
  }
  return out;
}
