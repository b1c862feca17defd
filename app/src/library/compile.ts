// compileMode lays one mode of a profile out as channel slots at offsets from the
// light's start address (once, when a profile enters the library); mapSlots reads a
// light's channel values through those slots, every frame, without allocating.
import type { Block, Category, FixtureProfile, Mode, Part, RangeTable, TableMap, Unit } from "./profile";

export interface Slot {
  /** 0-based from the light's start address. */
  offset: number;
  part: Part;
  /** Cell index, -1 outside cells. */
  cell: number;
  attr: string;
  /** Indices of the units the block drives; absent when it names none. */
  units?: number[];
}

export interface CompiledUnit {
  unit: Unit;
  /** A profile made for the unit (id "<profile id>#<unit id>"); it has no modes. */
  fixture: FixtureProfile;
  mode: CompiledMode;
}

export interface CompiledMode {
  def: Mode;
  footprint: number;
  slots: Slot[];
  cellCount: number;
  hasRing: boolean;
  units: CompiledUnit[];
  shutter?: TableMap;
}

export type Levels = Record<string, number>;

export interface AttributeState {
  head: Levels;
  ring: Levels;
  cells: Levels[];
  live: boolean;
  units?: AttributeState[];
}

const MOVING_HEADS: readonly Category[] = ["moving-head-wash", "moving-head-spot"];

interface Recorded {
  key: string;
  table: RangeTable;
  units: number[];
}

export function compileMode(mode: Mode, profile: FixtureProfile): CompiledMode {
  const units = profile.category === "multi" && Array.isArray(profile.units) ? profile.units : [];
  const unitIndex = new Map(units.map((u, i) => [u.id, i]));
  const slots: Slot[] = [];
  const recorded: Recorded[] = [];
  const unitCells = units.map(() => 0);
  let sharedCells = 0;
  let offset = 0;

  for (const block of mode.blocks) {
    const driven = blockUnits(block, unitIndex);
    const named = driven.length > 0 ? driven : undefined;
    if (block.shutter)
      for (const [attr, table] of Object.entries(block.shutter))
        recorded.push({ key: `${block.part === "cells" ? "head" : block.part}.${attr}`, table, units: driven });
    if (block.part === "cells") {
      const first = block.cellStart ?? (named ? unitCells[named[0]] : sharedCells);
      const repeat = block.repeat ?? 1;
      for (let r = 0; r < repeat; r++)
        for (const attr of block.channels) slots.push(slot(offset++, "cells", first + r, attr, named));
      if (named) for (const u of named) unitCells[u] = Math.max(unitCells[u], first + repeat);
      else sharedCells = Math.max(sharedCells, first + repeat);
    } else {
      for (const attr of block.channels) slots.push(slot(offset++, block.part, -1, attr, named));
    }
  }

  const compiled: CompiledMode = {
    def: mode,
    footprint: offset,
    slots,
    cellCount: sharedCells,
    hasRing: slots.some((s) => s.part === "ring" && !s.units),
    units: [],
    shutter: mergeTables(recorded),
  };
  compiled.units = units.map((unit, i) => {
    const unitSlots = slots.filter((s) => s.units?.includes(i));
    const def: Mode = {
      id: mode.id,
      name: mode.name,
      blocks: [],
      strobeOffMax: unit.strobeOffMax ?? mode.strobeOffMax,
      strobeHz: unit.strobeHz ?? mode.strobeHz,
      programOffMax: mode.programOffMax,
      mirrorZoomMin: mode.mirrorZoomMin,
    };
    return {
      unit,
      fixture: unitProfile(profile, unit),
      mode: {
        def,
        footprint: offset,
        slots: unitSlots,
        cellCount: unitCells[i],
        hasRing: unitSlots.some((s) => s.part === "ring"),
        units: [],
        shutter: mergeTables(recorded.filter((r) => r.units.includes(i))),
      },
    };
  });
  return compiled;
}

function slot(offset: number, part: Part, cell: number, attr: string, units: number[] | undefined): Slot {
  return units ? { offset, part, cell, attr, units } : { offset, part, cell, attr };
}

function blockUnits(block: Block, unitIndex: Map<string, number>): number[] {
  if (block.unit === undefined) return [];
  const names = Array.isArray(block.unit) ? block.unit : [block.unit];
  const out: number[] = [];
  for (const name of names) {
    const i = unitIndex.get(name);
    if (i !== undefined && !out.includes(i)) out.push(i);
  }
  return out;
}

function mergeTables(recorded: Recorded[]): TableMap | undefined {
  if (recorded.length === 0) return undefined;
  const merged: TableMap = {};
  for (const r of recorded) merged[r.key] = r.table;
  return merged;
}

/** The profile a unit of a `multi` fixture is decoded with. */
export function unitProfile(profile: FixtureProfile, unit: Unit): FixtureProfile {
  const kind = unit.kind;
  const moving = MOVING_HEADS.includes(kind);
  const fixture: FixtureProfile = {
    id: `${profile.id}#${unit.id}`,
    manufacturer: profile.manufacturer,
    model: `${profile.model} · ${unit.name}`,
    description: "",
    category: kind,
    mount: "floor",
    physical: unit.physical ?? {},
    modes: [],
  };
  if (profile.housings) fixture.housings = profile.housings;
  const shutter = unit.shutter ?? (moving ? profile.shutter : undefined);
  const rotations = unit.rotations ?? (moving || kind === "derby" || kind === "laser" ? profile.rotations : undefined);
  const wheels = unit.wheels ?? (moving || kind === "derby" || kind === "laser" ? profile.wheels : undefined);
  if (shutter) fixture.shutter = shutter;
  if (rotations) fixture.rotations = rotations;
  if (wheels) fixture.wheels = wheels;
  return fixture;
}

export function emptyAttributeState(): AttributeState {
  return { head: {}, ring: {}, cells: [], live: false };
}

/**
 * Reads a light's channels into an attribute state. `values` is a universe (512
 * bytes) or a value list whose first entry is the light's first channel with
 * `address` 1; `address` is the 1-based start channel. `reuse` is refilled in place.
 */
export function mapSlots(
  compiled: CompiledMode,
  values: ArrayLike<number> | undefined | null,
  address: number,
  reuse?: AttributeState,
): AttributeState {
  const state = reuse ?? emptyAttributeState();
  if (state.cells.length !== compiled.cellCount) {
    state.cells = [];
    for (let i = 0; i < compiled.cellCount; i++) state.cells.push({});
  }
  state.live = values !== undefined && values !== null;
  if (compiled.units.length > 0) {
    const units = state.units ?? (state.units = []);
    units.length = Math.min(units.length, compiled.units.length);
    for (let i = 0; i < compiled.units.length; i++)
      units[i] = mapSlots(compiled.units[i].mode, values, address, units[i]);
    return state;
  }
  const base = address - 1;
  const slots = compiled.slots;
  const length = values ? values.length : 0;
  for (let i = 0; i < slots.length; i++) {
    const s = slots[i];
    const index = base + s.offset;
    const v = values && index >= 0 && index < length ? values[index] : 0;
    if (s.part === "head") state.head[s.attr] = v;
    else if (s.part === "ring") state.ring[s.attr] = v;
    else state.cells[s.cell][s.attr] = v;
  }
  return state;
}
