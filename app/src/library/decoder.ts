// decodeFixture: an attribute state (a light's channel values) to the drawn state,
// what the light shows this frame. Pure apart from weak caches keyed by the
// objects they serve.
import { EMITTERS, dmxLevel, emitterColor, hexToLinear, isEmitter, kelvinToLinear, mixEmitters, scaled, type Rgb } from "./colour";
import type { AttributeState, CompiledMode, Levels } from "./compile";
import type { FixtureProfile, RangeTable, TableMap, Wheel } from "./profile";
import { DEFAULT_STROBE_HZ, shutterGate, strobeGate, strobeState } from "./shutter";
import { currentSlot, rotationState, wheelColor, wheelState, type RotationState, type WheelState } from "./wheels";

export interface UplightState {
  kind: "uplight";
  color: Rgb;
  zones: Rgb[];
  program: boolean;
}
export interface PixelTubeState {
  kind: "pixel-tube";
  cells: Rgb[];
  program: boolean;
}
export interface MovingHeadState {
  kind: "moving-head";
  wash: boolean;
  pan: number;
  tilt: number;
  panStep: number;
  tiltStep: number;
  speed: number;
  lens: Rgb[];
  ring: Rgb;
  beamDeg: number;
  blur: number;
  mirror: RotationState;
  gobos: WheelState[];
  goboSpin: RotationState;
  prism: RotationState;
  colorWheel: WheelState;
  level: number;
  program: boolean;
}
export interface DerbyState {
  kind: "derby";
  colors: Rgb[];
  spin: RotationState;
}
export interface FlashState {
  kind: "flash";
  cells: Rgb[];
}
export interface LaserState {
  kind: "laser";
  colors: Rgb[];
  pattern: WheelState;
  picture: string | null;
  spin: RotationState;
}
export interface MultiState {
  kind: "multi";
  units: DrawnState[];
}
export type DrawnState = UplightState | PixelTubeState | MovingHeadState | DerbyState | FlashState | LaserState | MultiState;

const WHITE_EMITTER = EMITTERS.white;
const DERBY_CHANNEL = /^derbyColor\d*$/;
const TUBE_CELLS_WITHOUT_PIXELS = 8;

const black = (): Rgb => [0, 0, 0];
const lerp = (a: number, b: number, t: number): number => a + (b - a) * t;

/** The head's `strobe` table: the mode's, else the profile's. */
export function headStrobeTable(profile: FixtureProfile, compiled: CompiledMode): RangeTable | undefined {
  return compiled.shutter?.["head.strobe"] ?? profile.shutter?.["head.strobe"];
}

export function ringStrobeTable(profile: FixtureProfile, compiled: CompiledMode): RangeTable | undefined {
  return compiled.shutter?.["ring.strobe"] ?? profile.shutter?.["ring.strobe"];
}

// The copy of an attribute state whose head values went through shutter tables.
const gatedCopies = new WeakMap<AttributeState, AttributeState>();

/** What decoding a mode needs to know of it, worked out once per compiled mode. */
interface Plan {
  profile: FixtureProfile;
  /** Head tables to apply (the profile's, then the mode's), as [attribute, table]. */
  headTables: [string, RangeTable][];
  headEmitters: string[];
  /** Head emitter slots in slot order, repeats kept (derby and laser beams). */
  headEmitterSlots: string[];
  ringEmitters: string[];
  cellEmitters: string[];
  derbyChannels: string[];
  hasLaserPattern: boolean;
}
const plans = new WeakMap<CompiledMode, Plan>();

function planOf(profile: FixtureProfile, compiled: CompiledMode): Plan {
  const cached = plans.get(compiled);
  if (cached && cached.profile === profile) return cached;
  const merged: TableMap = {};
  for (const source of [profile.shutter, compiled.shutter])
    if (source) for (const [key, table] of Object.entries(source)) if (key.startsWith("head.")) merged[key] = table;
  const emitters = (part: string): string[] => [
    ...new Set(compiled.slots.filter((s) => s.part === part && isEmitter(s.attr)).map((s) => s.attr)),
  ];
  const head = compiled.slots.filter((s) => s.part === "head");
  const plan: Plan = {
    profile,
    headTables: Object.entries(merged).map(([key, table]) => [key.slice(5), table]),
    headEmitters: emitters("head"),
    headEmitterSlots: head.filter((s) => isEmitter(s.attr)).map((s) => s.attr),
    ringEmitters: emitters("ring"),
    cellEmitters: emitters("cells"),
    derbyChannels: [...new Set(head.filter((s) => DERBY_CHANNEL.test(s.attr)).map((s) => s.attr))],
    hasLaserPattern: head.some((s) => s.attr === "laserPattern"),
  };
  plans.set(compiled, plan);
  return plan;
}

function gated(state: AttributeState, tables: [string, RangeTable][], nowMs: number, seed: number, frameMs: number): AttributeState {
  let copy = gatedCopies.get(state);
  if (!copy) gatedCopies.set(state, (copy = { head: {}, ring: state.ring, cells: state.cells, live: state.live }));
  copy.ring = state.ring;
  copy.cells = state.cells;
  copy.live = state.live;
  Object.assign(copy.head, state.head);
  for (const [attr, table] of tables) {
    const raw = state.head[attr];
    if (raw !== undefined) copy.head[attr] = 255 * shutterGate(table, raw, nowMs, seed + 3, frameMs);
  }
  return copy;
}

/**
 * What a light shows this frame. `nowMs`: the page's monotonic clock; `seed`: the
 * light's start address (decorrelates random strobes); `frameMs`: time since the
 * previous frame (0 samples at this instant).
 */
export function decodeFixture(
  profile: FixtureProfile,
  compiled: CompiledMode,
  state: AttributeState,
  nowMs: number,
  seed = 0,
  frameMs = 0,
): DrawnState {
  const category = profile.category;
  if (category === "multi") {
    const units = compiled.units.map((u, i) =>
      decodeFixture(u.fixture, u.mode, state.units?.[i] ?? EMPTY_STATE, nowMs, seed + 16 * (i + 1), frameMs),
    );
    return { kind: "multi", units };
  }
  if (category === "moving-head-wash" || category === "moving-head-spot")
    return decodeMovingHead(profile, compiled, state, nowMs, seed, frameMs);

  const plan = planOf(profile, compiled);
  const s = plan.headTables.length > 0 ? gated(state, plan.headTables, nowMs, seed, frameMs) : state;
  const head = s.head;
  const strobeTable = headStrobeTable(profile, compiled);
  const g = strobeTable
    ? head.strobe === undefined
      ? 1
      : head.strobe / 255
    : strobeGate(head.strobe, compiled.def.strobeOffMax, nowMs, compiled.def.strobeHz ?? DEFAULT_STROBE_HZ, frameMs);
  const dimmer = head.dimmer;
  const L = dimmer === undefined ? g : g * dmxLevel(dimmer);
  const cells = s.cells;

  switch (category) {
    case "uplight": {
      const zones: Rgb[] = new Array(cells.length);
      const color = mixEmitters(head, plan.headEmitters, undefined, L);
      for (let i = 0; i < cells.length; i++) {
        const z = (zones[i] = mixEmitters(cells[i], plan.cellEmitters, undefined, L));
        color[0] += z[0] / cells.length;
        color[1] += z[1] / cells.length;
        color[2] += z[2] / cells.length;
      }
      return { kind: "uplight", color, zones, program: isProgram(head.program, compiled.def.programOffMax ?? 8) };
    }
    case "pixel-tube": {
      const out =
        cells.length > 0
          ? eachCell(cells, plan.cellEmitters, dimmer, g)
          : repeat(mixEmitters(head, plan.headEmitters, dimmer, g), TUBE_CELLS_WITHOUT_PIXELS);
      return { kind: "pixel-tube", cells: out, program: isProgram(head.program, compiled.def.programOffMax ?? 10) };
    }
    case "flash": {
      if (cells.length > 0) return { kind: "flash", cells: eachCell(cells, plan.cellEmitters, dimmer, g) };
      const zones = Math.max(1, Math.floor(Number(profile.physical?.zones)) || 1);
      const color =
        plan.headEmitters.length > 0
          ? mixEmitters(head, plan.headEmitters, dimmer, g)
          : scaled(WHITE_EMITTER, whiteOnlyLevel(head, g, strobeTable !== undefined, compiled));
      return { kind: "flash", cells: repeat(color, zones) };
    }
    case "derby":
      return decodeDerby(profile, plan, head, L, g, strobeTable !== undefined, compiled, nowMs);
    case "laser":
      return decodeLaser(profile, plan, head, L, nowMs);
    default:
      // An unknown category draws as a plain uplight would.
      return { kind: "uplight", color: mixEmitters(head, plan.headEmitters, undefined, L), zones: [], program: false };
  }
}

function eachCell(cells: Levels[], emitters: readonly string[], dimmer: number | undefined, k: number): Rgb[] {
  const out: Rgb[] = new Array(cells.length);
  for (let i = 0; i < cells.length; i++) out[i] = mixEmitters(cells[i], emitters, dimmer, k);
  return out;
}

/**
 * The level of a light that only shows white: its dimmer through the gate; without
 * a dimmer the gate, but only while the strobe strobes (or a shutter table rules).
 */
function whiteOnlyLevel(head: Levels, g: number, hasTable: boolean, compiled: CompiledMode): number {
  if (head.dimmer !== undefined) return g * dmxLevel(head.dimmer);
  return hasTable || strobeState(head.strobe, compiled.def.strobeOffMax).kind === "strobe" ? g : 0;
}

const EMPTY_STATE: AttributeState = { head: {}, ring: {}, cells: [], live: false };

function isProgram(value: number | undefined, offMax: number): boolean {
  return value !== undefined && value > offMax;
}

function repeat(color: Rgb, n: number): Rgb[] {
  const out: Rgb[] = [];
  for (let i = 0; i < n; i++) out.push([color[0], color[1], color[2]]);
  return out;
}

// The distinct colours of a derby wheel (lower-case hex, first seen first).
const wheelColours = new WeakMap<Wheel, string[]>();

function distinctColours(wheel: Wheel): string[] {
  let list = wheelColours.get(wheel);
  if (!list) {
    const seen: string[] = [];
    for (const slot of wheel.slots)
      for (const hex of slotHexes(slot)) if (!seen.includes(hex)) seen.push(hex);
    wheelColours.set(wheel, (list = seen));
  }
  return list;
}

function slotHexes(slot: { hex?: string; mix?: string[] } | undefined): string[] {
  if (!slot) return [];
  if (Array.isArray(slot.mix)) return slot.mix.map((h) => h.toLowerCase());
  return slot.hex ? [slot.hex.toLowerCase()] : [];
}

function decodeDerby(
  profile: FixtureProfile,
  plan: Plan,
  head: Levels,
  L: number,
  g: number,
  hasTable: boolean,
  compiled: CompiledMode,
  nowMs: number,
): DerbyState {
  const colors: Rgb[] = [];
  for (const attr of plan.headEmitterSlots) colors.push(scaled(EMITTERS[attr], dmxLevel(head[attr]) * L));
  for (const channel of plan.derbyChannels) {
    const wheel = profile.wheels?.[channel];
    if (!wheel) continue;
    const shown = slotHexes(wheel.slots[currentSlot(wheel, wheelState(wheel, head[channel]), nowMs)]);
    for (const hex of distinctColours(wheel)) colors.push(shown.includes(hex) ? scaled(hexToLinear(hex), L) : black());
  }
  if (plan.headEmitterSlots.length === 0 && plan.derbyChannels.length === 0)
    colors.push(scaled(WHITE_EMITTER, whiteOnlyLevel(head, g, hasTable, compiled)));
  return { kind: "derby", colors, spin: rotationState(profile.rotations?.["head.rotation"], head.rotation) };
}

function decodeLaser(profile: FixtureProfile, plan: Plan, head: Levels, L: number, nowMs: number): LaserState {
  const colors: Rgb[] = [];
  for (const attr of plan.headEmitterSlots) {
    const k = dmxLevel(head[attr]) * L;
    if (k > 0) colors.push(scaled(EMITTERS[attr], k));
  }
  const colourWheel = profile.wheels?.laserColor;
  if (plan.headEmitterSlots.length === 0 && colourWheel) {
    const slot = colourWheel.slots[currentSlot(colourWheel, wheelState(colourWheel, head.laserColor), nowMs)];
    for (const hex of slotHexes(slot)) colors.push(scaled(hexToLinear(hex), L));
  }
  const patternWheel = profile.wheels?.laserPattern;
  const pattern = wheelState(patternWheel, head.laserPattern);
  let picture: string | null = null;
  const fixed = profile.physical?.laserPattern;
  if (!plan.hasLaserPattern && typeof fixed === "string" && fixed !== "") picture = fixed;
  else if (patternWheel) {
    const slot = pattern.kind === "slot" || pattern.kind === "shake" ? pattern.slot : undefined;
    picture = slot === undefined ? null : (patternWheel.slots[slot]?.pattern ?? null);
  }
  return { kind: "laser", colors, pattern, picture, spin: rotationState(profile.rotations?.["head.rotation"], head.rotation) };
}

const DEFAULT_PAN_DEG = 540;
const DEFAULT_TILT_DEG = 270;
const DEFAULT_ZOOM_DEG: [number, number] = [5, 40];
const WASH_LENSES = 7;

function axis(coarse: number | undefined, fine: number | undefined, range: number): [number, number] {
  if (fine === undefined) {
    // A head without this channel points at its centre.
    const f = coarse === undefined ? 0.5 : coarse / 255;
    return [(f - 0.5) * range, range / 255];
  }
  const f = ((coarse ?? 128) * 256 + fine) / 65535;
  return [(f - 0.5) * range, range / 65535];
}

function decodeMovingHead(
  profile: FixtureProfile,
  compiled: CompiledMode,
  state: AttributeState,
  nowMs: number,
  seed: number,
  frameMs: number,
): MovingHeadState {
  const head = state.head;
  const physical = profile.physical ?? {};
  let pan = 0;
  let tilt = 0;
  let panStep = 0;
  let tiltStep = 0;
  if (state.live) {
    [pan, panStep] = axis(head.pan, head.panFine, physical.panDeg ?? DEFAULT_PAN_DEG);
    [tilt, tiltStep] = axis(head.tilt, head.tiltFine, physical.tiltDeg ?? DEFAULT_TILT_DEG);
  }
  const speed = head.panTiltSpeed === undefined ? 1 : 1 - (0.96 * head.panTiltSpeed) / 255;
  const level =
    (head.dimmer === undefined ? 1 : dmxLevel(head.dimmer)) *
    shutterGate(headStrobeTable(profile, compiled), head.strobe, nowMs, seed + 1, frameMs);
  const plan = planOf(profile, compiled);
  const ring = compiled.hasRing
    ? mixEmitters(state.ring, plan.ringEmitters, state.ring.dimmer, shutterGate(ringStrobeTable(profile, compiled), state.ring.strobe, nowMs, seed + 2, frameMs))
    : black();

  if (profile.category === "moving-head-wash") {
    const ct = head.colorTemp;
    const white = ct !== undefined && ct >= 10 ? kelvinToLinear(8000 - ((ct - 10) / 245) * 6000) : undefined;
    let lens: Rgb[];
    if (state.cells.length > 0) {
      lens = state.cells.map((cell) => {
        if (white) {
          const c = emitterColor(cell);
          return scaled([Math.max(white[0], c[0]), Math.max(white[1], c[1]), Math.max(white[2], c[2])], level);
        }
        return scaled(emitterColor(maxLevels(head, cell)), level);
      });
    } else {
      lens = repeat(white ? scaled(white, level) : mixEmitters(head, plan.headEmitters, undefined, level), WASH_LENSES);
    }
    const zoomDeg = physical.zoomDeg ?? DEFAULT_ZOOM_DEG;
    const beamDeg =
      head.zoom === undefined && physical.beamAngleDeg !== undefined
        ? physical.beamAngleDeg
        : lerp(zoomDeg[0], zoomDeg[1], (head.zoom ?? 0) / 255);
    const mirror =
      (head.zoom ?? 0) >= (compiled.def.mirrorZoomMin ?? 0)
        ? rotationState(profile.rotations?.["head.mirror"], head.mirror)
        : { mode: "spin" as const, rpm: 0 };
    const program =
      over(head.dynamicEffect, 9) || over(head.staticEffect, 29) || over(head.colorMacro, 9) ||
      over(state.ring.program, 51) || over(head.program, compiled.def.programOffMax ?? 8);
    // One literal with every field: spreading a shared part in is many times slower here.
    return {
      kind: "moving-head",
      pan,
      tilt,
      panStep,
      tiltStep,
      speed,
      ring,
      level,
      wash: true,
      lens,
      beamDeg,
      blur: 0.35,
      mirror,
      gobos: [],
      goboSpin: { mode: "angle", deg: 0 },
      prism: { mode: "out" },
      colorWheel: { kind: "slot", slot: 0 },
      program,
    };
  }

  const colorWheel = wheelState(profile.wheels?.colorWheel, head.colorWheel);
  const prismTable = profile.rotations?.["head.prism"];
  return {
    kind: "moving-head",
    pan,
    tilt,
    panStep,
    tiltStep,
    speed,
    ring,
    level,
    wash: false,
    lens: [scaled(wheelColor(profile.wheels?.colorWheel, colorWheel, nowMs), level * 1.6)],
    beamDeg: physical.beamAngleDeg ?? 14,
    blur: 0.08 + (0.6 * (head.focus ?? 0)) / 255,
    mirror: { mode: "angle", deg: 0 },
    gobos: [wheelState(profile.wheels?.gobo, head.gobo), wheelState(profile.wheels?.rotatingGobo, head.rotatingGobo)],
    goboSpin: rotationState(profile.rotations?.["head.goboRotation"], head.goboRotation),
    prism: prismTable && head.prism !== undefined ? rotationState(prismTable, head.prism) : { mode: "out" },
    colorWheel,
    program: over(head.dynamicEffect, 4) || over(head.colorMacro, 0) || over(head.program, compiled.def.programOffMax ?? 8),
  };
}

const over = (v: number | undefined, max: number): boolean => v !== undefined && v > max;

function maxLevels(head: Levels, cell: Levels): Levels {
  const out: Levels = {};
  for (const name in EMITTERS) {
    const a = head[name];
    const b = cell[name];
    if (a !== undefined || b !== undefined) out[name] = Math.max(a ?? 0, b ?? 0);
  }
  return out;
}

