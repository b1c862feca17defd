// validateProfile: the problems that keep a fixture profile from being used, as
// fixed texts in a fixed order. It reads anything (damaged or hostile JSON), never
// throws and never changes what it is given.
import {
  CATEGORIES,
  MOUNTS,
  PARTS,
  PLACEMENTS,
  ROTATION_KINDS,
  SHUTTER_KINDS,
  WHEEL_KINDS,
} from "./profile";

type Obj = Record<string, unknown>;

const PHYSICAL_LENGTHS = [
  "lengthMm",
  "diameterMm",
  "lensMm",
  "standHeightMm",
  "baseHeightMm",
  "tiltAxisMm",
] as const;
const HEX = /^#[0-9a-fA-F]{6}$/;
const UNIVERSE = 512;

const isObject = (v: unknown): v is Obj => typeof v === "object" && v !== null && !Array.isArray(v);
const isText = (v: unknown): v is string => typeof v === "string";
const isBlank = (v: unknown): boolean => !isText(v) || v.trim() === "";
const present = (o: Obj, key: string): boolean => key in o && o[key] !== undefined;
const isNum = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
const inRange = (v: unknown, lo: number, hi: number): boolean => isNum(v) && v >= lo && v <= hi;
const isWhole = (v: unknown, lo: number, hi: number): boolean => Number.isInteger(v) && inRange(v, lo, hi);
const isNumList = (v: unknown, n: number, lo: number, hi: number): boolean =>
  Array.isArray(v) && v.length === n && v.every((x) => inRange(x, lo, hi));

/** A value as it appears inside a problem text: text as it is, anything else short. */
function shown(v: unknown): string {
  if (isText(v)) return v;
  let text: string;
  try {
    text = JSON.stringify(v) ?? String(v);
  } catch {
    text = String(Object.prototype.toString.call(v));
  }
  return text.length > 80 ? `${text.slice(0, 79)}…` : text;
}

export function validateProfile(profile: unknown): string[] {
  const problems: string[] = [];
  try {
    checkProfile(profile, problems);
  } catch {
    // A hostile object (a throwing getter, a revoked proxy) is unusable as a whole.
    problems.push("not a fixture profile");
  }
  return problems;
}

function checkProfile(p: unknown, out: string[]): void {
  if (!isObject(p)) {
    out.push("not a fixture profile");
    return;
  }
  if (isBlank(p.id)) out.push("no id");
  if (isBlank(p.manufacturer)) out.push("no manufacturer");
  if (isBlank(p.model)) out.push("no model");
  if (present(p, "description") && !isText(p.description)) out.push("description is not text");
  const knownCategory = (CATEGORIES as readonly unknown[]).includes(p.category);
  if (!knownCategory) out.push(`unknown category "${shown(p.category)}"`);
  if (!(MOUNTS as readonly unknown[]).includes(p.mount)) out.push(`unknown mount "${shown(p.mount)}"`);
  if (present(p, "placements")) {
    if (!Array.isArray(p.placements)) out.push("placements is not a list");
    else
      for (const entry of p.placements)
        if (!(PLACEMENTS as readonly unknown[]).includes(entry)) out.push(`unknown placement "${shown(entry)}"`);
  }
  if (isObject(p.physical)) checkPhysical(p.physical, "", out);
  else out.push("no physical data");
  if (present(p, "housings")) checkHousings(p.housings, out);
  checkTables(p, "", out);

  if (!Array.isArray(p.modes) || p.modes.length === 0) {
    out.push("no modes");
    return;
  }
  const modeIds = new Set<string>();
  p.modes.forEach((mode, i) => {
    const label = modeLabel(mode, i);
    if (!isObject(mode)) {
      out.push(`${label}: not a mode`);
      return;
    }
    if (isBlank(mode.id)) out.push(`${label}: no id`);
    else if (modeIds.has(mode.id as string)) out.push(`${label}: listed twice`);
    else modeIds.add(mode.id as string);
    if (isBlank(mode.name)) out.push(`${label}: no name`);
    checkMode(mode, label, out);
  });

  if (present(p, "retiredModes")) {
    if (!isObject(p.retiredModes)) out.push("retiredModes is not a table");
    else
      for (const [old, replacement] of Object.entries(p.retiredModes)) {
        if (!isText(replacement) || !modeIds.has(replacement))
          out.push(`retired mode ${old}: replaced by unknown mode "${shown(replacement)}"`);
        if (modeIds.has(old)) out.push(`retired mode ${old}: is still a mode`);
      }
  }

  if (knownCategory) checkUnits(p, out);
}

function modeLabel(mode: unknown, index: number): string {
  const id = isObject(mode) && isText(mode.id) && mode.id !== "" ? mode.id : String(index + 1);
  return `mode ${id}`;
}

function checkMode(mode: Obj, m: string, out: string[]): void {
  if (!Array.isArray(mode.blocks) || mode.blocks.length === 0) {
    out.push(`${m}: no channels`);
    return;
  }
  let total = 0;
  mode.blocks.forEach((block, i) => {
    const b = `${m}, block ${i + 1}`;
    if (!isObject(block)) {
      out.push(`${b}: not a block`);
      return;
    }
    const isCells = block.part === "cells";
    if (!(PARTS as readonly unknown[]).includes(block.part)) out.push(`${b}: unknown part "${shown(block.part)}"`);
    const channels = block.channels;
    if (!Array.isArray(channels) || channels.length === 0) out.push(`${b}: no channels`);
    else if (!channels.every((c) => isText(c) && c !== "")) out.push(`${b}: a channel has no name`);
    let repeat = 1;
    if (present(block, "repeat")) {
      if (!isCells) out.push(`${b}: only cells repeat`);
      else if (!Number.isSafeInteger(block.repeat) || (block.repeat as number) < 1)
        out.push(`${b}: repeat must be a whole number from 1`);
      else repeat = block.repeat as number;
    }
    if (present(block, "cellStart")) {
      if (!isCells) out.push(`${b}: only cells have a cellStart`);
      else if (!Number.isSafeInteger(block.cellStart) || (block.cellStart as number) < 0 ||
        (block.cellStart as number) + repeat > UNIVERSE)
        out.push(`${b}: cellStart and repeat must address cells within 0–511`);
    }
    if (present(block, "shutter")) checkTableMap(block.shutter, `${b}, shutter`, SHUTTER_KINDS, out);
    if (Array.isArray(channels)) total += channels.length * (isCells ? repeat : 1);
  });
  if (total > UNIVERSE) out.push(`${m}: ${total} channels, more than a universe (512)`);
  if (present(mode, "strobeOffMax") && !isWhole(mode.strobeOffMax, -1, 254))
    out.push(`${m}: strobeOffMax must be a DMX value from -1 to 254`);
  if (present(mode, "programOffMax") && !isWhole(mode.programOffMax, 0, 255))
    out.push(`${m}: programOffMax must be a DMX value from 0 to 255`);
  if (present(mode, "mirrorZoomMin") && !isWhole(mode.mirrorZoomMin, 0, 255))
    out.push(`${m}: mirrorZoomMin must be a DMX value from 0 to 255`);
  if (present(mode, "strobeHz") && !isStrobeHz(mode.strobeHz)) out.push(`${m}: strobeHz must be [slowest, fastest], from 0`);
  if (present(mode, "unverified") && isBlank(mode.unverified)) out.push(`${m}: unverified must say why`);
}

function isStrobeHz(v: unknown): boolean {
  if (!isNumList(v, 2, 0, 1000)) return false;
  const [slowest, fastest] = v as [number, number];
  return fastest > 0 && fastest >= slowest;
}

function checkUnits(p: Obj, out: string[]): void {
  if (p.category !== "multi") {
    if (present(p, "units")) out.push(`has units but its category isn't "multi"`);
    return;
  }
  const units = p.units;
  if (present(p, "units") && !Array.isArray(units)) out.push("units must be a list");
  const list = Array.isArray(units) ? units : [];
  const ids = list.filter((u) => isObject(u) && isText(u.id) && u.id !== "").map((u) => (u as Obj).id as string);
  if (ids.length === 0) out.push(`a "multi" fixture needs units`);
  const seen = new Set<string>();
  const reported = new Set<string>();
  for (const id of ids) {
    if (seen.has(id) && !reported.has(id)) {
      out.push(`unit "${id}" is listed twice`);
      reported.add(id);
    }
    seen.add(id);
  }
  const modes = Array.isArray(p.modes) ? p.modes : [];
  modes.forEach((mode, mi) => {
    if (!isObject(mode) || !Array.isArray(mode.blocks)) return;
    const m = modeLabel(mode, mi);
    mode.blocks.forEach((block, bi) => {
      if (!isObject(block)) return;
      const names = block.unit === undefined ? [] : Array.isArray(block.unit) ? block.unit : [block.unit];
      if (names.length === 0) out.push(`${m}, block ${bi + 1}: names no unit`);
      for (const name of names)
        if (!isText(name) || !seen.has(name)) out.push(`${m}, block ${bi + 1}: unknown unit "${shown(name)}"`);
    });
  });
  for (const unit of list) checkUnit(unit, out);
}

function checkUnit(unit: unknown, out: string[]): void {
  if (!isObject(unit)) {
    out.push("a unit is not an object");
    return;
  }
  const u = `unit ${isText(unit.id) && unit.id !== "" ? unit.id : "?"}`;
  if (isBlank(unit.id)) out.push(`${u}: no id`);
  if (isBlank(unit.name)) out.push(`${u}: no name`);
  if (!(CATEGORIES as readonly unknown[]).includes(unit.kind) || unit.kind === "multi")
    out.push(`${u}: unknown kind "${shown(unit.kind)}"`);
  if (!isNumList(unit.positionMm, 3, -20000, 20000)) out.push(`${u}: positionMm must be [right, up, front] in mm`);
  if (present(unit, "rotationDeg") && !isNumList(unit.rotationDeg, 3, -360, 360))
    out.push(`${u}: rotationDeg must be three angles`);
  if (present(unit, "physical")) {
    if (isObject(unit.physical)) checkPhysical(unit.physical, `${u}: `, out);
    else out.push(`${u}: physical is not an object`);
  }
  if (present(unit, "strobeOffMax") && !isWhole(unit.strobeOffMax, -1, 254))
    out.push(`${u}: strobeOffMax must be a DMX value from -1 to 254`);
  if (present(unit, "strobeHz") && !isStrobeHz(unit.strobeHz)) out.push(`${u}: strobeHz must be [slowest, fastest], from 0`);
  checkTables(unit, `${u}: `, out);
}

function checkPhysical(ph: Obj, p: string, out: string[]): void {
  for (const field of PHYSICAL_LENGTHS)
    if (present(ph, field) && !(isNum(ph[field]) && (ph[field] as number) > 0 && (ph[field] as number) <= 20000))
      out.push(`${p}${field} must be 1–20000 mm`);
  if (present(ph, "sizeMm") && !isNumList(ph.sizeMm, 3, 0.001, 20000)) out.push(`${p}sizeMm must be [width, height, depth] in mm`);
  if (present(ph, "beamAngleDeg") && !(isNum(ph.beamAngleDeg) && ph.beamAngleDeg > 0 && ph.beamAngleDeg <= 180))
    out.push(`${p}beamAngleDeg must be above 0 and at most 180`);
  if (present(ph, "zoomDeg") && !isNumList(ph.zoomDeg, 2, 0.001, 180)) out.push(`${p}zoomDeg must be two beam angles`);
  for (const field of ["panDeg", "tiltDeg"] as const)
    if (present(ph, field) && !(isNum(ph[field]) && (ph[field] as number) > 0 && (ph[field] as number) <= 1080))
      out.push(`${p}${field} must be 1–1080°`);
  if (present(ph, "panHomeDeg") && !(isNum(ph.panHomeDeg) && ph.panHomeDeg > -360 && ph.panHomeDeg < 360))
    out.push(`${p}panHomeDeg must be between −360° and 360°`);
  if (present(ph, "ledCount") && !isWhole(ph.ledCount, 1, 2000)) out.push(`${p}ledCount must be a whole number from 1`);
}

function checkHousings(housings: unknown, out: string[]): void {
  if (!Array.isArray(housings) || housings.length === 0) {
    out.push("housings must list at least one color");
    return;
  }
  const seen = new Set<string>();
  for (const h of housings) {
    if (!isObject(h) || isBlank(h.id)) {
      out.push("a housing has no id");
      continue;
    }
    const id = h.id as string;
    if (seen.has(id)) out.push(`housing ${id}: listed twice`);
    seen.add(id);
    if (isBlank(h.label)) out.push(`housing ${id}: no label`);
    if (!isText(h.hex) || !HEX.test(h.hex)) out.push(`housing ${id}: hex must be like #1b1c20`);
  }
}

function checkTables(owner: Obj, p: string, out: string[]): void {
  if (present(owner, "shutter")) checkTableMap(owner.shutter, `${p}shutter`, SHUTTER_KINDS, out);
  if (present(owner, "rotations")) checkTableMap(owner.rotations, `${p}rotations`, ROTATION_KINDS, out);
  if (present(owner, "wheels")) {
    if (!isObject(owner.wheels)) out.push(`${p}wheels is not a table`);
    else for (const [name, wheel] of Object.entries(owner.wheels)) checkWheel(wheel, `${p}wheel ${name}`, out);
  }
}

function checkTableMap(map: unknown, t: string, kinds: readonly string[], out: string[]): void {
  if (!isObject(map)) {
    out.push(`${t} is not a table`);
    return;
  }
  for (const [key, table] of Object.entries(map)) checkRangeTable(table, `${t} ${key}`, kinds, out);
}

/** Walks a range table; returns the ranges that were walked (valid bounds, in order). */
function checkRangeTable(table: unknown, t: string, kinds: readonly string[], out: string[]): Obj[] {
  if (!Array.isArray(table) || table.length === 0) {
    out.push(`${t}: no ranges`);
    return [];
  }
  const walked: Obj[] = [];
  let next = 0;
  for (const range of table) {
    if (!isObject(range) || !isWhole(range.from, 0, 255) || !isWhole(range.to, 0, 255) ||
      (range.to as number) < (range.from as number)) {
      out.push(`${t}: a range must go from one DMX value (0–255) up to another`);
      return walked;
    }
    const from = range.from as number;
    const to = range.to as number;
    const r = `${t}, ${from}–${to}`;
    if (from > next) out.push(`${t}: nothing covers ${next}–${from - 1}`);
    else if (from < next) out.push(`${r}: overlaps`);
    next = to + 1;
    if (!kinds.includes(range.kind as string)) out.push(`${r}: unknown kind "${shown(range.kind)}"`);
    if (present(range, "hz") && !isNumList(range.hz, 2, 0, 1000)) out.push(`${r}: hz must be two rates, from 0`);
    if (range.kind === "spin" && !isNumList(range.rpm, 2, -10000, 10000)) out.push(`${r}: rpm must be two speeds`);
    if (range.kind === "index" && !isNumList(range.deg, 2, -100000, 100000)) out.push(`${r}: deg must be two angles`);
    walked.push(range);
  }
  if (next <= 255) out.push(`${t}: nothing covers ${next}–255`);
  return walked;
}

function checkWheel(wheel: unknown, w: string, out: string[]): void {
  if (!isObject(wheel) || !Array.isArray(wheel.slots) || wheel.slots.length === 0) {
    out.push(`${w}: no slots`);
    return;
  }
  const slotCount = wheel.slots.length;
  wheel.slots.forEach((slot, n) => {
    if (!isObject(slot) || isBlank(slot.name)) out.push(`${w}, slot ${n}: no name`);
    if (isObject(slot) && present(slot, "hex") && !(isText(slot.hex) && HEX.test(slot.hex)))
      out.push(`${w}, slot ${n}: hex must be like #ff8800`);
  });
  const isSlot = (v: unknown): boolean => Number.isInteger(v) && (v as number) >= 0 && (v as number) < slotCount;
  for (const range of checkRangeTable(wheel.ranges, w, WHEEL_KINDS, out)) {
    const r = `${w}, ${range.from}–${range.to}`;
    if (range.kind === "slot" && !isSlot(range.slot)) out.push(`${r}: no slot ${shown(range.slot)}`);
    if (range.kind === "slots" || range.kind === "splits" || range.kind === "shakes") {
      if (!(isNum(range.width) && range.width > 0)) out.push(`${r}: width must be above 0`);
      const first = range.first === undefined ? 0 : range.first;
      if (!isSlot(first)) out.push(`${r}: no slot ${shown(first)}`);
    }
  }
}
