// Step eleven: a converted profile made drawable — bad values dropped, range tables
// made whole, missing sizes and speeds filled with typical values (and noted).

import type { RangeDraft, SlotDraft, WheelDraft } from "./rangeTables";
import { isHex } from "./text";

type Physical = Record<string, unknown>;

export const kGoboPictures = ["dotCloud", "pebbles", "pinwheel", "snowflake", "ovalRings", "commas", "teardrops", "beamSwirl"];
export const kLaserPictures = ["circle", "triangle", "square", "star", "spiral", "zigzag", "cross", "dots", "meander", "plus"];

const kUnitTypical: Record<string, Physical> = {
  derby: { sizeMm: [185, 155, 180], beamAngleDeg: 110, yokeMm: 108, lensMm: 100, facets: [7, 1] },
  flash: { sizeMm: [300, 8, 40], zones: 4 },
  laser: { sizeMm: [120, 70, 150], beamAngleDeg: 60, laserPattern: "circle" },
  uplight: { sizeMm: [120, 120, 80], beamAngleDeg: 25, shape: "round", ledCount: 3, ledLayout: "ring" },
};

// Notes of what was filled in, kept once each in the order they were made.
export class Estimates {
  private readonly notes: string[] = [];
  note(text: string): void {
    if (!this.notes.includes(text)) this.notes.push(text);
  }
  text(libraryName: string): string | undefined {
    return this.notes.length ? `Not in ${libraryName}, so typical values: ${this.notes.join("; ")}.` : undefined;
  }
}

const inOpen = (v: unknown, low: number, high: number) => typeof v === "number" && Number.isFinite(v) && v > low && v <= high;

function dropBadPhysical(p: Physical): void {
  if (p.beamAngleDeg !== undefined && !inOpen(p.beamAngleDeg, 0, 180)) delete p.beamAngleDeg;
  if (p.zoomDeg !== undefined && !(Array.isArray(p.zoomDeg) && p.zoomDeg.length === 2 && p.zoomDeg.every((v) => inOpen(v, 0, 180)))) delete p.zoomDeg;
  for (const key of ["panDeg", "tiltDeg"]) if (p[key] !== undefined && !inOpen(p[key], 0, 1080)) delete p[key];
  if (p.sizeMm !== undefined && !(Array.isArray(p.sizeMm) && p.sizeMm.length === 3 && p.sizeMm.every((v) => inOpen(v, 0, 20000)))) delete p.sizeMm;
}

export function normalisePhysical(p: Physical, category: string, estimates: Estimates): Physical {
  dropBadPhysical(p);
  const fill = (key: string, value: unknown, note?: string) => {
    if (p[key] !== undefined) return;
    p[key] = value;
    if (note) estimates.note(note);
  };
  switch (category) {
    case "multi":
      fill("sizeMm", [1100, 120, 110], "the bar’s size");
      break;
    case "derby":
      fill("sizeMm", [252, 213, 163], "size");
      fill("beamAngleDeg", 110, "beam angle");
      break;
    case "flash":
      fill("sizeMm", [340, 165, 125], "size");
      break;
    case "laser":
      fill("sizeMm", [200, 130, 190], "size");
      fill("beamAngleDeg", 60, "beam angle");
      fill("laserPattern", "circle");
      break;
    case "pixel-tube": {
      const size = p.sizeMm as number[] | undefined;
      delete p.sizeMm;
      if (size) {
        const sorted = [...size].sort((a, b) => b - a);
        p.lengthMm ??= sorted[0];
        p.diameterMm ??= Math.min(200, Math.max(20, sorted[1]));
      } else if (p.lengthMm === undefined || p.diameterMm === undefined) {
        p.lengthMm ??= 1000;
        p.diameterMm ??= 50;
        estimates.note("length and diameter");
      }
      break;
    }
    case "uplight":
      fill("sizeMm", [180, 180, 140], "size");
      if (p.zoomDeg === undefined) fill("beamAngleDeg", 25, "beam angle");
      fill("shape", "round");
      fill("ledCount", 12);
      fill("ledLayout", "ring-center");
      break;
    case "moving-head-wash":
    case "moving-head-spot": {
      const spot = category === "moving-head-spot";
      fill("sizeMm", spot ? [250, 360, 210] : [240, 340, 200], "size");
      if (p.zoomDeg === undefined) fill("beamAngleDeg", spot ? 15 : 25, "beam angle");
      fill("panDeg", 540, "pan range");
      fill("tiltDeg", 270, "tilt range");
      break;
    }
  }
  return p;
}

export function unitPhysical(kind: string, own: Physical | undefined): Physical {
  const merged = { ...(kUnitTypical[kind] ?? {}), ...(own ?? {}) };
  dropBadPhysical(merged);
  return merged;
}

// A range table that covers 0–255 exactly, in order; `empty` is the one range of an empty table.
export function normaliseTable(table: RangeDraft[], empty: Omit<RangeDraft, "from" | "to">): RangeDraft[] {
  let ranges = table.map((r) => ({ ...r }));
  if (ranges.some((r) => r.to > 255)) ranges = ranges.map((r) => ({ ...r, from: r.from >> 8, to: r.to >> 8 }));
  ranges = ranges
    .filter((r) => Number.isInteger(r.from) && Number.isInteger(r.to) && r.to >= r.from && r.to >= 0 && r.from <= 255)
    .map((r) => ({ ...r, from: Math.max(0, r.from), to: Math.min(255, r.to) }))
    .sort((a, b) => a.from - b.from || a.to - b.to);
  const kept: RangeDraft[] = [];
  for (const r of ranges) {
    const previous = kept[kept.length - 1];
    if (previous) {
      if (r.to <= previous.to) continue; // inside the previous one
      if (r.from <= previous.to) r.from = previous.to + 1;
      else if (r.from > previous.to + 1) previous.to = r.from - 1;
    }
    kept.push(r);
  }
  if (kept.length === 0) return [{ from: 0, to: 255, ...empty }];
  kept[0].from = 0;
  kept[kept.length - 1].to = 255;
  return kept;
}

export function normaliseShutter(table: RangeDraft[], estimates: Estimates): RangeDraft[] {
  const out = normaliseTable(table, { kind: "open" });
  for (const r of out) {
    if (!["open", "closed", "dim"].includes(r.kind) && !r.hz) {
      r.hz = [1, 20];
      estimates.note("strobe rates");
    }
  }
  return out;
}

export function normaliseRotation(table: RangeDraft[], prism: boolean, estimates: Estimates): RangeDraft[] {
  const out = normaliseTable(table, { kind: prism ? "out" : "stop" });
  for (const r of out) {
    if (r.kind === "spin" && !r.rpm) {
      r.rpm = [5, 60];
      estimates.note("rotation speeds");
    }
  }
  return out;
}

export class PictureDealer {
  private gobo = 0;
  private laser = 0;
  nextGobo(): string {
    return kGoboPictures[this.gobo++ % kGoboPictures.length];
  }
  nextLaser(): string {
    return kLaserPictures[this.laser++ % kLaserPictures.length];
  }
}

// A wheel made usable, or undefined when nothing of it is left.
export function normaliseWheel(
  name: string,
  wheel: WheelDraft,
  estimates: Estimates,
  pictures: PictureDealer,
): { slots: SlotDraft[]; ranges: RangeDraft[] } | undefined {
  let slots = wheel.slots.map((s) => ({ ...s }));
  if (slots.length === 0) slots = [{ name: "Open" }];
  slots.forEach((slot, n) => {
    if (!slot.name || !slot.name.trim()) slot.name = n === 0 ? "Open" : `Slot ${n}`;
    if (slot.hex !== undefined && !isHex(slot.hex)) delete slot.hex;
  });
  const inWheel = (i: number | undefined) => i === undefined || (Number.isInteger(i) && i >= 0 && i < slots.length);
  let ranges = wheel.ranges.filter((r) => inWheel(r.slot) && inWheel(r.first));
  if (ranges.length === 0) return undefined;
  ranges = normaliseTable(ranges, { kind: "slot", slot: 0 }).map((r) => (r.kind === "index" ? { from: r.from, to: r.to, kind: "stop" } : r));
  for (const r of ranges) {
    if (r.kind === "spin" && !r.rpm) {
      r.rpm = [2, 30];
      estimates.note("wheel speeds");
    }
  }
  if (/gobo/i.test(name)) {
    slots.forEach((slot, n) => {
      if (n > 0 && !slot.pattern && !/^open$/i.test(slot.name.trim())) {
        slot.pattern = pictures.nextGobo();
        estimates.note("gobo pictures");
      }
    });
  }
  if (name === "laserPattern") {
    for (const slot of slots) {
      if (!slot.pattern && !/^(off|blackout|open)$/i.test(slot.name.trim())) {
        slot.pattern = pictures.nextLaser();
        estimates.note("laser pictures");
      }
    }
  }
  return { slots, ranges };
}
