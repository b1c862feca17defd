// What the stage needs of the fixture library and the decoder. The stage draws drawn states
// only; it never reads DMX values of a light itself. These types are the slice of the
// library's own types the stage touches; the page plugs in the library through `FixtureModel`.

export type Rgb = [number, number, number];

export interface AttributeState {
  head: Record<string, number>;
  ring: Record<string, number>;
  cells: Record<string, number>[];
  live: boolean;
  units?: AttributeState[];
}

export interface FixtureProfileLike {
  id: string;
  category: string;
  name?: string;
  units?: { id: string; kind: string; positionMm: [number, number, number] }[];
  [key: string]: unknown;
}

export interface CompiledModeLike {
  id: string;
  footprint: number;
  [key: string]: unknown;
}

// Drawn states, by kind: only the fields the stage's visuals read.
export type DrawnState =
  | { kind: "uplight"; color: Rgb; zones: Rgb[]; program?: boolean }
  | { kind: "pixel-tube"; cells: Rgb[]; program?: boolean }
  | {
      kind: "moving-head";
      wash: boolean;
      pan: number;
      tilt: number;
      lens: Rgb[];
      ring: Rgb;
      beamDeg: number;
      blur: number;
      level: number;
      program?: boolean;
    }
  | { kind: "derby"; colors: Rgb[] }
  | { kind: "flash"; cells: Rgb[] }
  | { kind: "laser"; colors: Rgb[] }
  | { kind: "multi"; units: DrawnState[] };

export interface ResolvedFixture {
  profile: FixtureProfileLike;
  mode: CompiledModeLike;
  // Changes when the profile's definition changes; a new key rebuilds the light's visual.
  revisionKey: string;
}

export interface FixtureModel {
  resolve(fixtureId: string, modeId: string): ResolvedFixture | null;
  mapSlots(mode: CompiledModeLike, values: ArrayLike<number> | null, address: number, reuse?: AttributeState): AttributeState;
  decodeFixture(
    profile: FixtureProfileLike,
    mode: CompiledModeLike,
    state: AttributeState,
    nowMs: number,
    seed?: number,
    frameMs?: number,
  ): DrawnState;
}

export function emptyAttributeState(): AttributeState {
  return { head: {}, ring: {}, cells: [], live: false };
}
