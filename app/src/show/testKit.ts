// Small builders for the placement, patch and arranging tests: profiles, a library that knows
// them with their footprints, fixtures, objects and documents.
import type { CompiledMode } from "../library/compile";
import type { Category, FixtureProfile } from "../library/profile";
import { newShow, type ShowDocument, type ShowFixture, type ShowObject, type Vec3 } from "./showDocument";

export function testProfile(id: string, category: Category, extra: Partial<FixtureProfile> = {}): FixtureProfile {
  return { id, manufacturer: "Test", model: id.split("/").pop()!, category, mount: "floor", physical: {}, modes: [], ...extra } as FixtureProfile;
}

export const PROFILES = {
  head: testProfile("test/head", "moving-head-spot", { mount: "truss", model: "Head" }),
  uplight: testProfile("test/par", "uplight", { model: "Par" }),
  tube: testProfile("test/tube", "pixel-tube", { model: "Tube" }),
};

// A library of the given profiles; each mode id names its footprint ("14ch" reads 14 channels).
export interface TestLibrary {
  get(id: string): FixtureProfile | undefined;
  mode(id: string, modeId: string): CompiledMode | undefined;
}

export function testLibrary(profiles: readonly FixtureProfile[] = Object.values(PROFILES)): TestLibrary {
  const byId = new Map(profiles.map((p) => [p.id, p]));
  return {
    get: (id) => byId.get(id),
    mode: (id, modeId) => {
      const m = /^(\d+)ch$/.exec(modeId);
      return byId.has(id) && m ? ({ footprint: Number(m[1]) } as CompiledMode) : undefined;
    },
  };
}

let serial = 0;

export function fixture(fields: Partial<ShowFixture> = {}): ShowFixture {
  serial++;
  return {
    id: `f${serial}`,
    name: `Light ${serial}`,
    fixtureId: PROFILES.uplight.id,
    modeId: "8ch",
    universe: 0,
    address: 1,
    position: [0, 0, 0],
    rotation: [0, 0, 0],
    ...fields,
  };
}

export function object(kind: string, id: string, fields: Partial<ShowObject> = {}): ShowObject {
  return { id, kind, ref: "generic", name: id, position: [0, 0, 0], rotation: [0, 0, 0], ...fields };
}

export const at = (x: number, y: number, z: number): Vec3 => [x, y, z];
export const turned = (deg: number): Vec3 => [0, deg, 0];

export function doc(fixtures: ShowFixture[] = [], objects: ShowObject[] = []): ShowDocument {
  const show: ShowDocument = { ...newShow(0), fixtures };
  if (objects.length > 0) show.objects = objects;
  return show;
}

export const find = (show: ShowDocument, id: string): ShowFixture | ShowObject =>
  show.fixtures.find((f) => f.id === id) ?? show.objects!.find((o) => o.id === id)!;
