// Where a fixture may stand (hanging under a truss, on top of one, or on the floor), what it
// may do on totems and stands, and where a placement puts it when no truss carries it.
import type { FixtureProfile } from "../../library/profile";
import { boothFront } from "./objectGeometry";
import { r2, r4 } from "../frames";
import type { ShowFixture, ShowObject, Vec3 } from "../showDocument";

export type Placement = "hanging" | "truss-top" | "floor";
export type TotemRule = "top" | "inside" | null;

// What the placement code reads of the fixture library.
export interface ProfileSource {
  get(fixtureId: string): FixtureProfile | undefined;
}

// The legacy truss line every space had before trusses were objects.
export const LEGACY_TRUSS = { z: -2.9, top: 3.095, under: 2.805, halfSpan: 2.45 } as const;
// How far in front of the booth a light set down from a truss lands.
const FLOOR_BEFORE_BOOTH_M = 0.8;

const PLACEMENTS: readonly Placement[] = ["hanging", "truss-top", "floor"];
const HANGABLE = new Set(["moving-head-spot", "moving-head-wash", "derby", "flash", "laser"]);

export const isHangable = (profile: FixtureProfile | undefined): boolean => !!profile && HANGABLE.has(profile.category);

const listed = (profile: FixtureProfile | undefined): string[] | null =>
  profile && Array.isArray(profile.placements) ? (profile.placements as string[]) : null;

// The placements a profile offers, in its order.
export function placementChoices(profile: FixtureProfile | undefined): Placement[] {
  const own = listed(profile);
  if (own) {
    const choices = own.filter((p): p is Placement => (PLACEMENTS as readonly string[]).includes(p));
    return choices.length > 0 ? choices : ["floor"];
  }
  return isHangable(profile) ? [...PLACEMENTS] : ["floor"];
}

export const hasPlacementChoices = (profile: FixtureProfile | undefined): boolean => isHangable(profile) || listed(profile) !== null;

// Where the fixture stands now.
export function fixturePlacement(fixture: Pick<ShowFixture, "placement">, profile: FixtureProfile | undefined): Placement {
  const own = listed(profile);
  if (own) {
    const choices = placementChoices(profile);
    return choices.includes(fixture.placement as Placement) ? (fixture.placement as Placement) : choices[0];
  }
  if (!isHangable(profile)) return "floor";
  if ((PLACEMENTS as readonly string[]).includes(fixture.placement as string)) return fixture.placement as Placement;
  return profile!.mount === "truss" ? "hanging" : "floor";
}

// What a fixture may do with a totem: stand on its top plate (and a stand's), sit inside it, or neither.
export function totemRule(profile: FixtureProfile | undefined): TotemRule {
  const own = listed(profile);
  if (own) return own.includes("totem") ? "top" : null;
  if (isHangable(profile)) return "top";
  return profile?.category === "uplight" ? "inside" : null;
}

// The front edge of the first visible booth, else the legacy truss line.
function boothLine(objects: readonly ShowObject[]): number {
  for (const o of objects) {
    const front = boothFront(o);
    if (front !== null) return front;
  }
  return LEGACY_TRUSS.z;
}

// Where a placement puts a fixture that no truss carries.
export function placementPosition(position: Vec3, placement: Placement, previous: string | undefined, objects: readonly ShowObject[] = []): Vec3 {
  const [x, , z] = position;
  if (placement === "floor") {
    const fromTruss = previous === "hanging" || previous === "truss-top";
    return [x, 0, fromTruss ? r4(boothLine(objects) + FLOOR_BEFORE_BOOTH_M) : z];
  }
  const cx = r4(Math.min(LEGACY_TRUSS.halfSpan, Math.max(-LEGACY_TRUSS.halfSpan, x)));
  return [cx, placement === "hanging" ? LEGACY_TRUSS.under : LEGACY_TRUSS.top, LEGACY_TRUSS.z];
}

// Where the stage draws a fixture: where it is, except that a light meant for a truss that
// no truss carries hangs on the legacy truss line.
export function drawnPosition(fixture: ShowFixture, profile: FixtureProfile | undefined, objects: readonly ShowObject[] = []): Vec3 {
  if (fixture.attach) return fixture.position;
  const placement = fixturePlacement(fixture, profile);
  return placement === "floor" ? fixture.position : placementPosition(fixture.position, placement, placement, objects);
}

export interface NewFixturePlace {
  position: Vec3;
  rotation: Vec3;
  placement?: Placement;
}

// The grid a new fixture goes to: rows of eight, 0.6 m apart, in front of the booth.
export function newFixturePosition(profile: FixtureProfile | undefined, index: number, objects: readonly ShowObject[] = []): NewFixturePlace {
  const position: Vec3 = [r2(-2 + (index % 8) * 0.6), 0, r2(1 + 0.6 * Math.floor(index / 8))];
  const rotation: Vec3 = [0, 0, 0];
  if (!hasPlacementChoices(profile)) return { position, rotation };
  const choices = placementChoices(profile);
  const placement = choices.includes("floor") ? "floor" : choices[0];
  return { position: placementPosition(position, placement, undefined, objects), rotation, placement };
}
