// Spreads the fixtures a SoundSwitch venue brings in around the room by kind: uplights along
// the back wall (or behind the booth), moving heads on the truss or on new totems beside the
// booth, pixel tubes beside the booth, multi-effects as a bar row in front of it. The rows on
// the wall and the truss are Describe's. Everything else keeps the default spot of a new
// fixture. One new document, so one undoable edit.
import type { FixtureProfile } from "../../library/profile";
import { resolveAttachments } from "../../show/layout/attachments";
import { aimedRotation } from "../../show/describe/applyPlan";
import { layoutSpots } from "../../show/describe/layoutSpots";
import type { Layout } from "../../show/describe/plan";
import { r2, toLocal, turnOf } from "../../show/frames";
import { newObject, addObjects } from "../../show/layout/newObjects";
import { objectBounds } from "../../show/layout/objectGeometry";
import { addFixtures } from "../../show/layout/placeFixtures";
import { placementChoices, totemRule, type ProfileSource } from "../../show/layout/placement";
import type { ShowDocument, ShowFixture, ShowObject, Vec3 } from "../../show/showDocument";
import { roomOf, type RoomBox } from "../../show/space";
import { effectiveSpace } from "../../show/spaces/spaceEdit";
import { fixtureSkips, insideByProfile, moveFixture, replaceFixture, standFixtureOn } from "../../show/layout/surfaces";
import { hungOn } from "../../show/layout/trusses";

interface Spot {
  x: number;
  z: number;
  turn: number;
  // Where the spot lies along its row, left to right (on a truss: along the beam from its centre).
  along: number;
}

type Group = "wall" | "truss" | "totem" | "beside" | "bar" | "floor";

interface Booth {
  x: number;
  z: number;
  halfWidth: number;
}

const HEADS = new Set(["moving-head-spot", "moving-head-wash"]);
const UNSEEN_BOOTH: Booth = { x: 0, z: -2.55, halfWidth: 1 };
// Beside the booth: where the first pair of spots starts, the step between pairs, the room kept
// free at the side walls, the clearance from other objects and how far forward of the booth.
const BESIDE_START_M = 0.9;
const BESIDE_STEP_M = 1.2;
const BESIDE_WALL_M = 0.55;
const BESIDE_CLEAR_M = 0.3;
const BESIDE_FORWARD_M = 0.35;
const NOT_IN_THE_WAY = new Set(["dance-floor", "riser", "booth"]);

// Describe's spots of a row layout, each with its place along the row.
function rowSpots(layout: Layout, n: number, room: RoomBox, objects: readonly ShowObject[]): Spot[] {
  const { spots, truss } = layoutSpots(layout, n, room, objects);
  return spots.map((s) => ({ ...s, along: truss ? toLocal(truss.position[0], truss.position[2], turnOf(truss), s.x, s.z)[0] : s.x }));
}

const mayHang = (profile: FixtureProfile | undefined): boolean => placementChoices(profile).includes("hanging");

// Half width and depth of an object's box, swapped when it stands a quarter turn round.
function boxHalves(object: ShowObject): { halfW: number; halfD: number } {
  const b = objectBounds(object) ?? { halfW: 0.25, halfD: 0.25 };
  const quarter = Math.round(turnOf(object) / 90) % 2 !== 0;
  return quarter ? { halfW: b.halfD, halfD: b.halfW } : { halfW: b.halfW, halfD: b.halfD };
}

function firstBooth(objects: readonly ShowObject[]): Booth {
  const booth = objects.find((o) => o.kind === "booth" && !o.hidden);
  if (!booth) return UNSEEN_BOOTH;
  return { x: booth.position[0], z: booth.position[2], halfWidth: boxHalves(booth).halfW };
}

function groupOf(profile: FixtureProfile | undefined, manyHeads: boolean, truss: ShowObject | undefined): Group {
  switch (profile?.category) {
    case "uplight":
      return "wall";
    case "pixel-tube":
      return "beside";
    case "multi":
      return "bar";
    case "moving-head-spot":
    case "moving-head-wash":
      if (manyHeads && truss && mayHang(profile)) return "truss";
      if (totemRule(profile) === "top") return "totem";
      return truss && mayHang(profile) ? "truss" : "floor";
    default:
      return "floor";
  }
}

const outside = (room: RoomBox, x: number, z: number): boolean =>
  Math.abs(x) > room.halfWidth + 1e-6 || z < room.backZ - 1e-6 || z > room.frontZ + 1e-6;

/**
 * Hands out spots by profile: each profile's fixtures (washes after the others) take the next
 * spots of `spots` in turn, ordered left to right among themselves. Fixtures past the last
 * spot get none.
 */
function assignSpots(fixtures: readonly ShowFixture[], spots: readonly Spot[], profileOf: ProfileSource): Map<string, Spot> {
  const groups = new Map<string, ShowFixture[]>();
  for (const f of fixtures) groups.set(f.fixtureId, [...(groups.get(f.fixtureId) ?? []), f]);
  const isWash = (id: string) => profileOf.get(id)?.category === "moving-head-wash";
  const order = [...groups.keys()].sort((a, b) => Number(isWash(a)) - Number(isWash(b)));
  const out = new Map<string, Spot>();
  let next = 0;
  for (const id of order) {
    const members = groups.get(id)!;
    const taken = spots.slice(next, next + members.length).sort((a, b) => a.along - b.along);
    next += taken.length;
    taken.forEach((spot, i) => out.set(members[i]!.id, spot));
  }
  return out;
}

// Spots beside the booth, pair by pair (left, then right), at offsets no object is in the way of.
function besidePairs(booth: Booth, room: RoomBox, objects: readonly ShowObject[]): Spot[][] {
  const z = r2(booth.z + BESIDE_FORWARD_M);
  const inTheWay = objects.filter((o) => !o.hidden && !NOT_IN_THE_WAY.has(o.kind));
  const clear = (x: number) =>
    inTheWay.every((o) => {
      const { halfW, halfD } = boxHalves(o);
      return Math.abs(x - o.position[0]) >= halfW + BESIDE_CLEAR_M || Math.abs(z - o.position[2]) >= halfD + BESIDE_CLEAR_M;
    });
  const pairs: Spot[][] = [];
  for (let offset = booth.halfWidth + BESIDE_START_M; booth.x + offset <= room.halfWidth - BESIDE_WALL_M + 1e-9; offset += BESIDE_STEP_M) {
    const left = r2(booth.x - offset);
    const right = r2(booth.x + offset);
    if (clear(left) && clear(right)) pairs.push([{ x: left, z, turn: 0, along: left }, { x: right, z, turn: 0, along: right }]);
  }
  return pairs;
}

// The bar row in front of the booth: pairs further out each time, turned in toward the middle.
function barSpots(n: number): Spot[] {
  return Array.from({ length: n }, (_, i) => {
    const out = 3 + 1.3 * Math.floor(i / 2);
    const x = r2(i % 2 === 0 ? -out : out);
    return { x, z: -1.2, turn: i % 2 === 0 ? 15 : -15, along: x };
  });
}

export function placeImported(show: ShowDocument, library: ProfileSource, fixtures: readonly ShowFixture[]): ShowDocument {
  let next = addFixtures(show, fixtures);
  const objects = show.objects ?? [];
  const room = roomOf(effectiveSpace(show));
  const booth = firstBooth(objects);
  const hasBooth = objects.some((o) => o.kind === "booth" && !o.hidden);
  const truss = objects.find((o) => o.kind === "truss" && !o.hidden);
  const profileOf = (f: ShowFixture) => library.get(f.fixtureId);
  const manyHeads = fixtures.filter((f) => HEADS.has(profileOf(f)?.category ?? "")).length > 4;
  const inside = insideByProfile((id) => library.get(id));

  const groups = new Map<Group, ShowFixture[]>();
  const byPatch = [...fixtures].sort((a, b) => a.universe - b.universe || a.address - b.address);
  for (const f of byPatch) {
    const group = groupOf(profileOf(f), manyHeads, truss);
    groups.set(group, [...(groups.get(group) ?? []), f]);
  }
  const members = (group: Group) => groups.get(group) ?? [];
  const fits = (spot: Spot) => !outside(room, spot.x, spot.z);

  // Floor moves (wall, beside, bar): landing on whatever surface is under the spot.
  const moveTo = (f: ShowFixture, spot: Spot, rotation: Vec3) => {
    if (!fits(spot)) return;
    next = moveFixture(next, f.id, [spot.x, 0, spot.z], rotation, inside, fixtureSkips(profileOf(f), next.objects ?? []));
  };

  const wall = members("wall");
  if (wall.length > 0) {
    const span = Math.min(10, Math.max((wall.length - 1) * 1.5, 2 * (booth.halfWidth + 0.6)));
    const layout: Layout = hasBooth ? { shape: "row", anchor: "booth", side: "behind", span } : { shape: "row", anchor: "back-wall", span };
    const spots = rowSpots(layout, wall.length, room, objects);
    const given = assignSpots(wall, spots, library);
    for (const f of wall) {
      const spot = given.get(f.id);
      const profile = profileOf(f);
      // Facing the wall as a Describe plan aimed at the wall would turn them.
      if (spot && profile) moveTo(f, spot, aimedRotation(profile, "wall", spot, room));
    }
  }

  const onTruss = members("truss");
  if (truss && onTruss.length > 0) {
    const spots = rowSpots({ shape: "row", anchor: "truss", span: onTruss.length - 1 }, onTruss.length, room, objects).sort(
      (a, b) => Math.abs(a.along) - Math.abs(b.along) || a.along - b.along,
    );
    const given = assignSpots(onTruss, spots, library);
    for (const f of onTruss) {
      const spot = given.get(f.id);
      if (!spot || !fits(spot)) continue;
      const current = next.fixtures.find((x) => x.id === f.id)!;
      const atSpot: ShowFixture = { ...current, position: [spot.x, 0, spot.z], rotation: [0, spot.turn, 0] };
      next = replaceFixture(next, hungOn(truss, atSpot, "under"));
    }
  }

  const totems = members("totem");
  const beside = members("beside");
  if (totems.length > 0 || beside.length > 0) {
    const pairs = besidePairs(booth, room, objects);
    const totemPairs = Math.ceil(totems.length / 2);
    const totemSpots = assignSpots(totems, pairs.slice(0, totemPairs).flat(), library);
    const besideSpots = assignSpots(beside, pairs.slice(totemPairs).flat(), library);
    for (const f of totems) {
      const spot = totemSpots.get(f.id);
      if (!spot || !fits(spot)) continue;
      const totem = newObject("totem", next.objects ?? [], [spot.x, 0, spot.z]);
      if (!totem) continue;
      next = addObjects(next, [totem]);
      const current = next.fixtures.find((x) => x.id === f.id)!;
      next = replaceFixture(next, { ...current, position: [spot.x, 0, spot.z], rotation: [0, spot.turn, 0] });
      next = standFixtureOn(next, f.id, totem.id, inside);
    }
    for (const f of beside) {
      const spot = besideSpots.get(f.id);
      if (spot) moveTo(f, spot, [0, spot.turn, 0]);
    }
  }

  const bar = members("bar");
  if (bar.length > 0) {
    const given = assignSpots(bar, barSpots(bar.length).filter(fits), library);
    for (const f of bar) {
      const spot = given.get(f.id);
      if (spot) moveTo(f, spot, [0, spot.turn, 0]);
    }
  }
  return resolveAttachments(next);
}
