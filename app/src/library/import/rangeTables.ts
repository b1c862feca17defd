// Step eight: strobe, rotation and wheel capabilities turned into range tables.

import type { OflCapability, OflDefinition } from "./oflSchema";
import { isHex, parseAngle, parseSpeed, saysCcw } from "./text";

export interface RangeDraft {
  from: number;
  to: number;
  kind: string;
  hz?: [number, number];
  rpm?: [number, number];
  deg?: [number, number];
  slot?: number;
  width?: number;
  first?: number;
}

export interface SlotDraft {
  name: string;
  hex?: string;
  mix?: string[];
  pattern?: string;
}

export interface WheelDraft {
  slots: SlotDraft[];
  ranges: RangeDraft[];
}

function rangeOf(c: OflCapability): [number, number] | undefined {
  const r = c.dmxRange;
  if (!Array.isArray(r) || r.length < 2) return undefined;
  const [from, to] = [Number(r[0]), Number(r[1])];
  return Number.isFinite(from) && Number.isFinite(to) ? [from, to] : undefined;
}

function speeds(c: OflCapability): [unknown, unknown] {
  return [c.speedStart ?? c.speed, c.speedEnd ?? c.speed];
}

function pairOf(c: OflCapability, unit: "Hz" | "rpm"): [number, number] | undefined {
  const [a, b] = speeds(c);
  const from = parseSpeed(a, unit);
  const to = parseSpeed(b, unit);
  return from === undefined || to === undefined ? undefined : [from, to];
}

function shutterKind(c: OflCapability): string {
  if (c.type === "NoFunction" || c.type === "Intensity") return "open";
  if (c.shutterEffect === "Open") return "open";
  if (c.shutterEffect === "Closed") return "closed";
  if (c.randomTiming) return "random";
  if (["Pulse", "RampUp", "RampDown", "RampUpDown"].includes(String(c.shutterEffect))) return "pulse";
  if (c.shutterEffect === "Burst") return "burst";
  return "strobe";
}

export function shutterTable(capabilities: OflCapability[]): RangeDraft[] {
  const table: RangeDraft[] = [];
  for (const c of capabilities) {
    const range = rangeOf(c);
    if (!range) continue;
    const kind = shutterKind(c);
    const entry: RangeDraft = { from: range[0], to: range[1], kind };
    if (kind !== "open" && kind !== "closed") {
      const hz = pairOf(c, "Hz");
      if (hz) entry.hz = hz;
    }
    table.push(entry);
  }
  return table;
}

function isStop(value: unknown): boolean {
  return value === 0 || value === "0" || (typeof value === "string" && value.trim().toLowerCase() === "stop");
}

// One rotation range: stopped, indexed at angles, or spinning at speeds.
export function rotationRange(c: OflCapability, range: [number, number], prism: boolean): RangeDraft {
  const base = { from: range[0], to: range[1] };
  if (c.type === "NoFunction") return { ...base, kind: prism ? "out" : "stop" };
  const [a, b] = speeds(c);
  const hasAngle = c.angle !== undefined || c.angleStart !== undefined || c.angleEnd !== undefined;
  if (isStop(a) || isStop(b) || (c.type === "Prism" && a === undefined && !hasAngle)) return { ...base, kind: "stop" };
  if (hasAngle) {
    const from = parseAngle(c.angleStart ?? c.angle) ?? 0;
    const to = parseAngle(c.angleEnd ?? c.angle) ?? 0;
    return { ...base, kind: "index", deg: [from, to] };
  }
  const rpm = pairOf(c, "rpm");
  const entry: RangeDraft = { ...base, kind: "spin" };
  if (rpm) {
    entry.rpm = [saysCcw(a) ? -Math.abs(rpm[0]) : rpm[0], saysCcw(b) ? -Math.abs(rpm[1]) : rpm[1]];
  }
  return entry;
}

export function rotationTable(capabilities: OflCapability[], prism: boolean): RangeDraft[] {
  const table: RangeDraft[] = [];
  for (const c of capabilities) {
    const range = rangeOf(c);
    if (range) table.push(rotationRange(c, range, prism));
  }
  return table;
}

const kColorWords: [RegExp, string][] = [
  [/^red$/, "#ff0000"],
  [/^green$/, "#00ff00"],
  [/^blue$/, "#0000ff"],
  [/^yellow$/, "#ffff00"],
  [/^white$/, "#ffffff"],
  [/^cyan$/, "#00ffff"],
  [/^(magenta|pink)$/, "#ff00ff"],
  [/^(purple|violet)$/, "#8000ff"],
  [/^orange$/, "#ff8000"],
  [/^amber$/, "#ffbf00"],
];

// Colours named as whole words in a text, in the order they appear.
export function colorsInText(text: string): string[] {
  const colors: string[] = [];
  for (const word of text.toLowerCase().split(/[^a-z]+/)) {
    const match = kColorWords.find(([pattern]) => pattern.test(word));
    if (match) colors.push(match[1]);
  }
  return colors;
}

function withColors(slot: SlotDraft, colors: string[]): SlotDraft {
  const kept = colors.filter((c) => isHex(c)).map((c) => c.toLowerCase());
  if (kept.length === 1) slot.hex = kept[0];
  else if (kept.length > 1) slot.mix = kept;
  return slot;
}

// The wheel a colour, gobo, laser or derby channel stands for.
export function wheelTable(
  capabilities: OflCapability[],
  channelKey: string,
  definition: OflDefinition,
  derby: boolean,
): WheelDraft {
  const slots: SlotDraft[] = [];
  const ranges: RangeDraft[] = [];
  const slotIndex = (slot: SlotDraft): number => {
    const at = slots.findIndex((s) => s.name === slot.name);
    if (at >= 0) return at;
    slots.push(slot);
    return slots.length - 1;
  };
  for (const c of capabilities) {
    const range = rangeOf(c);
    if (!range) continue;
    const base = { from: range[0], to: range[1] };
    if (c.type === "ColorPreset") {
      const given = (Array.isArray(c.colors) ? c.colors : []).filter((x) => typeof x === "string" && x.toLowerCase() !== "#000000");
      const comment = typeof c.comment === "string" ? c.comment.trim() : "";
      const name = comment || (given.length > 0 ? given.join(" + ") : "Off");
      const colors = given.length > 0 ? given : colorsInText(comment);
      ranges.push({ ...base, kind: "slot", slot: slotIndex(withColors({ name }, colors)) });
    } else if (c.type === "WheelSlot" || c.type === "WheelShake") {
      const number = c.slotNumber;
      const wheelName = (Array.isArray(c.wheel) ? c.wheel[0] : c.wheel) ?? channelKey;
      const wheelSlots = definition.wheels?.[String(wheelName)]?.slots ?? [];
      if (typeof number !== "number" || !Number.isInteger(number)) continue; // between two slots
      if (c.type === "WheelShake" && (number < 1 || number > wheelSlots.length)) continue;
      const source = wheelSlots[number - 1];
      const type = typeof source?.type === "string" ? source.type : "Slot";
      const name = typeof source?.name === "string" && source.name.trim() ? source.name.trim() : type === "Open" ? "Open" : `${type} ${number}`;
      const colors = derby ? colorsInText(name) : Array.isArray(source?.colors) ? source.colors : [];
      const index = slotIndex(withColors({ name }, colors));
      if (c.type === "WheelShake") ranges.push({ ...base, kind: "shakes", width: range[1] - range[0] + 1, first: index });
      else ranges.push({ ...base, kind: "slot", slot: index });
    } else if (c.type === "WheelRotation" || c.type === "WheelSlotRotation") {
      ranges.push(rotationRange(c, range, false));
    } else if (c.type === "NoFunction") {
      const comment = typeof c.comment === "string" ? c.comment.trim() : "";
      ranges.push({ ...base, kind: "slot", slot: slotIndex({ name: comment || "Open" }) });
    } else if (c.type === "Effect" && c.effectPreset === "ColorJump") {
      ranges.push({ ...base, kind: "spin" });
    }
  }
  return { slots, ranges };
}

// Where a strobe channel says "no strobe" and how fast it strobes.
export function strobeValues(capabilities: OflCapability[]): { strobeOffMax?: number; strobeHz?: [number, number] } {
  const out: { strobeOffMax?: number; strobeHz?: [number, number] } = {};
  const wide = capabilities.some((c) => (rangeOf(c)?.[1] ?? 0) > 255);
  const first = capabilities[0];
  const firstRange = first ? rangeOf(first) : undefined;
  if (first && firstRange && firstRange[0] === 0 && (first.type === "NoFunction" || first.shutterEffect === "Open")) {
    out.strobeOffMax = wide ? firstRange[1] >> 8 : firstRange[1];
  }
  const strobe = capabilities.find((c) => c.type === "ShutterStrobe" && c.shutterEffect === "Strobe" && !c.soundControlled);
  const hz = strobe ? pairOf(strobe, "Hz") : undefined;
  if (hz) out.strobeHz = hz;
  return out;
}
