// Carrying out a checked plan on a show: each step in order on the running document; a step
// that meets a problem changes nothing and says why, the others say what they did.
import type { CompiledMode } from "../../library/compile";
import type { FixtureProfile } from "../../library/profile";
import { resolveAttachments, TRUSS_MOUNTS } from "../layout/attachments";
import { rTurn, turnOf } from "../frames";
import { addObjects, newObject, removeObjects } from "../layout/newObjects";
import { objectBounds } from "../layout/objectGeometry";
import { objectKind } from "../objectKinds";
import { freeAddress, MAX_UNIVERSE, newFixtureNames } from "../layout/patchChecks";
import { addFixtures, removeFixtures } from "../layout/placeFixtures";
import { hasPlacementChoices, placementChoices, totemRule } from "../layout/placement";
import { presetById, presetObjects } from "../layout/presets";
import { clampToRoom } from "../spaces/roomCheck";
import { newId, type ShowDocument, type ShowFixture, type ShowObject } from "../showDocument";
import { BACK_WALL_Z, roomOf, type RoomBox } from "../space";
import { isKnownSpace } from "../spaces/spaceCatalogue";
import { chooseSpace } from "../spaces/spaceChoice";
import { effectiveSpace } from "../spaces/spaceEdit";
import { fixtureSkips, insideByProfile, moveFixture, moveObject, replaceFixture, settleNewObjects, standFixtureOn } from "../layout/surfaces";
import { attachToTruss, moveOnTruss, trussOf } from "../layout/trusses";
import { layoutSpots, objectNamed, turnTowards, type Spots } from "./layoutSpots";
import type { AddLightsStep, AddObjectsStep, AddPresetStep, Aim, Layout, LightMount, MoveStep, Plan, PlanStep, RemoveStep, RepatchStep, ShowStep, Spot } from "./plan";
import { targeted } from "./planTargets";

const UNIVERSE_TRIES = 8;
const NO_BEAM_HALF_DEG = 14;

export interface DescribeLibrary {
  get(id: string): FixtureProfile | undefined;
  mode(id: string, modeId: string): CompiledMode | undefined;
}

export type ProblemCode =
  | "unknown-fixture" | "unknown-kind" | "unknown-preset" | "unknown-space" | "universe-full"
  | "cant-hang" | "cant-go-on-totem" | "cant-go-on-stand"
  | "no-booth" | "no-truss" | "no-dance-floor" | "no-object"
  | "nothing-to-remove" | "nothing-to-move" | "nothing-to-repatch";

export interface PlanProblem {
  step: number;
  code: ProblemCode;
  detail?: string;
}

// What one step did: ids it added (fixtures, then objects), removed and changed, the names of
// the items it touched, and for patches the universe and channel range.
export interface StepResult {
  added: string[];
  removed: string[];
  changed: string[];
  names: string[];
  universe?: number;
  channels?: [number, number];
  mount?: LightMount;
  modeId?: string;
  // The object a layout was anchored to, when it was one.
  anchorName?: string;
}

export interface Application {
  show: ShowDocument;
  // One per step: what it did, or null when it met a problem (or asked).
  steps: (StepResult | null)[];
  problems: PlanProblem[];
  ask?: { question: string; options: string[] };
}

class StepProblem {
  constructor(readonly code: ProblemCode, readonly detail?: string) {}
}

interface Context {
  library: DescribeLibrary;
  selected: ReadonlySet<string>;
}

const emptyResult = (): StepResult => ({ added: [], removed: [], changed: [], names: [] });
const roomOfShow = (show: ShowDocument): RoomBox => roomOf(effectiveSpace(show));
const visibleObjects = (show: ShowDocument): ShowObject[] => (show.objects ?? []).filter((o) => !o.hidden);

function spotsOrProblem(layout: Layout, n: number, show: ShowDocument, size = { halfW: 0, halfD: 0 }, objects = visibleObjects(show)): Spots {
  const spots = layoutSpots(layout, n, roomOfShow(show), objects, size);
  if (spots.problem) throw new StepProblem(spots.problem, typeof layout.anchor === "object" ? layout.anchor.object : undefined);
  const room = roomOfShow(show);
  return { ...spots, spots: spots.spots.map((s) => clampSpot(s, room)) };
}

function clampSpot(s: Spot, room: RoomBox): Spot {
  const [x, z] = clampToRoom([s.x, s.z], room);
  return { x, z, turn: s.turn };
}

// The universe most of the show's fixtures use (the lower on a tie; 0 for an empty show).
function usualUniverse(fixtures: readonly ShowFixture[]): number {
  const counts = new Map<number, number>();
  for (const f of fixtures) counts.set(f.universe, (counts.get(f.universe) ?? 0) + 1);
  let best = 0;
  let bestCount = 0;
  for (const [u, c] of counts) if (c > bestCount || (c === bestCount && u < best)) [best, bestCount] = [u, c];
  return best;
}

// Rotation of a new or moved light off a truss by its aim: only uplights tilt (the built-in
// uplight lists its placements, and it is the one a wall wash is made of). The SoundSwitch
// import turns the uplights it puts along a wall by the same rule.
export function aimedRotation(profile: FixtureProfile, aim: Aim, spot: Spot, room: RoomBox): [number, number, number] {
  if (profile.category !== "uplight") return [0, 0, 0];
  const beam = profile.physical?.beamAngleDeg;
  const b = Math.min(NO_BEAM_HALF_DEG, typeof beam === "number" && beam > 0 ? beam / 2 : NO_BEAM_HALF_DEG);
  const middleZ = (BACK_WALL_Z + room.frontZ) / 2;
  switch (aim) {
    case "wall": return [-b, spot.turn || 0, 0];
    case "audience": return [b, 0, 0];
    case "center": return [-b, rTurn(turnTowards(-spot.x, middleZ - spot.z)), 0];
    case "up": return [0, spot.turn || 0, 0];
  }
}

// The anchor is a truss (by name or as an object) and the items go along it.
function isTrussAnchor(layout: Layout, show: ShowDocument): boolean {
  if (layout.side === "beside") return false;
  if (typeof layout.anchor === "object") return objectNamed(visibleObjects(show), layout.anchor.object)?.kind === "truss";
  return layout.anchor === "truss";
}

function lightMount(step: AddLightsStep, profile: FixtureProfile, show: ShowDocument): LightMount {
  if (step.mount) return step.mount;
  const choices = placementChoices(profile);
  if (isTrussAnchor(step.layout, show)) {
    if (choices.includes("hanging")) return "truss";
    if (choices.includes("truss-top")) return "truss-top";
  }
  return "floor";
}

function addLights(show: ShowDocument, step: AddLightsStep, ctx: Context): [ShowDocument, StepResult] {
  const profile = ctx.library.get(step.fixture);
  if (!profile) throw new StepProblem("unknown-fixture", step.fixture);
  const mount = lightMount(step, profile, show);
  const choices = placementChoices(profile);
  const rule = totemRule(profile);
  if ((mount === "truss" && !choices.includes("hanging")) || (mount === "truss-top" && !choices.includes("truss-top"))) throw new StepProblem("cant-hang");
  if (mount === "totems" && rule === null) throw new StepProblem("cant-go-on-totem");
  if (mount === "stands" && rule !== "top") throw new StepProblem("cant-go-on-stand");
  const onTruss = mount === "truss" || mount === "truss-top";
  let spots = spotsOrProblem(step.layout, step.count, show);
  if (onTruss && !spots.truss) spots = spotsOrProblem({ shape: "row", anchor: "truss" }, step.count, show);

  const modeId =
    step.mode !== undefined && ctx.library.mode(profile.id, step.mode) ? step.mode
      : show.fixtures.find((f) => f.fixtureId === profile.id)?.modeId ?? profile.modes[0]?.id ?? "";
  const footprint = ctx.library.mode(profile.id, modeId)?.footprint ?? 1;
  const first = step.universe ?? usualUniverse(show.fixtures);
  const last = step.universe !== undefined ? first : Math.min(MAX_UNIVERSE, first + UNIVERSE_TRIES - 1);
  const patched: { universe: number; address: number }[] = [];
  const given: ShowFixture[] = [];
  let universe = first;
  for (let i = 0; i < spots.spots.length; i++) {
    let address: number | null = null;
    while (universe <= last && (address = freeAddress(ctx.library, [...show.fixtures, ...given], universe, footprint)) === null) universe++;
    if (address === null) throw new StepProblem("universe-full", String(first + 1));
    patched.push({ universe, address });
    given.push({ id: `patch-${i}`, name: "", fixtureId: profile.id, modeId, universe, address, position: [0, 0, 0], rotation: [0, 0, 0] });
  }

  const room = roomOfShow(show);
  const names = newFixtureNames(profile.model, profile.id, show.fixtures, spots.spots.length);
  const aim = step.aim ?? (spots.wall ? "wall" : "up");
  const housing = step.housing !== undefined && profile.housings?.some((h) => h.id === step.housing) ? step.housing : undefined;
  const fixtures: ShowFixture[] = spots.spots.map((s, i) => {
    const f: ShowFixture = {
      id: newId(),
      name: names[i],
      fixtureId: profile.id,
      modeId,
      universe: patched[i].universe,
      address: patched[i].address,
      position: [s.x, 0, s.z],
      rotation: onTruss ? [0, s.turn || 0, 0] : aimedRotation(profile, aim, s, room),
    };
    if (housing) f.housing = housing;
    if (!onTruss && hasPlacementChoices(profile)) f.placement = "floor";
    return f;
  });

  let next = addFixtures(show, fixtures);
  const inside = insideByProfile((id) => ctx.library.get(id));
  const carriers: ShowObject[] = [];
  if (mount === "totems" || mount === "stands") {
    const kind = mount === "totems" ? "totem" : "stand";
    const params = step.height !== undefined ? { height: step.height } : undefined;
    for (const s of spots.spots) {
      const carrier = newObject(kind, [...(next.objects ?? []), ...carriers], [s.x, 0, s.z], params)!;
      carrier.rotation = [0, s.turn || 0, 0];
      carriers.push(carrier);
    }
    next = settleNewObjects(next, addObjects(next, carriers));
    fixtures.forEach((f, i) => (next = standFixtureOn(next, f.id, carriers[i].id, inside)));
  } else if (onTruss) {
    for (const f of fixtures) next = attachToTruss(next, f.id, mount === "truss" ? "under" : "on-top", spots.truss!.id);
  } else {
    const skip = new Set((next.objects ?? []).filter((o) => o.kind === "totem" || o.kind === "stand").map((o) => o.id));
    for (const f of fixtures) next = moveFixture(next, f.id, f.position, f.rotation, inside, skip);
  }
  const addresses = patched.map((p) => p.address);
  return [
    next,
    {
      ...emptyResult(),
      added: [...fixtures.map((f) => f.id), ...carriers.map((c) => c.id)],
      names: fixtures.map((f) => f.name),
      universe: patched[0]?.universe,
      channels: [Math.min(...addresses), Math.max(...addresses) + footprint - 1],
      mount,
      modeId,
      anchorName: spots.object?.name,
    },
  ];
}

function addObjectsStep(show: ShowDocument, step: AddObjectsStep): [ShowDocument, StepResult] {
  if (!objectKind(step.kind)) throw new StepProblem("unknown-kind", step.kind);
  const bounds = objectBounds({ kind: step.kind, position: [0, 0, 0], params: step.params });
  const spots = spotsOrProblem(step.layout, step.count, show, { halfW: bounds?.halfW ?? 0, halfD: bounds?.halfD ?? 0 });
  const made: ShowObject[] = [];
  for (const s of spots.spots) {
    const o = newObject(step.kind, [...(show.objects ?? []), ...made], [s.x, 0, s.z], step.params)!;
    o.rotation = [0, s.turn || 0, 0];
    made.push(o);
  }
  const next = settleNewObjects(show, addObjects(show, made));
  return [next, { ...emptyResult(), added: made.map((o) => o.id), names: made.map((o) => o.name ?? o.kind), anchorName: spots.object?.name }];
}

function addPreset(show: ShowDocument, step: AddPresetStep): [ShowDocument, StepResult] {
  if (!presetById(step.preset)) throw new StepProblem("unknown-preset", step.preset);
  const spots = spotsOrProblem({ ...step.layout, shape: "single" }, 1, show);
  const [s] = spots.spots;
  const made = presetObjects(step.preset, step.count, show.objects ?? [], [s.x, s.z]);
  const next = resolveAttachments(addObjects(show, made));
  return [next, { ...emptyResult(), added: made.map((o) => o.id), names: made.map((o) => o.name ?? o.kind), anchorName: spots.object?.name }];
}

function showStep(show: ShowDocument, step: ShowStep): [ShowDocument, StepResult] {
  if (step.space !== undefined && !isKnownSpace(step.space)) throw new StepProblem("unknown-space", step.space);
  let next = step.space !== undefined ? chooseSpace(show, step.space) : show;
  if (step.haze !== undefined) next = { ...next, haze: step.haze };
  if (step.roomLight !== undefined) {
    if (step.roomLight === 0) {
      const { roomLight: _dropped, ...rest } = next;
      next = rest;
    } else next = { ...next, roomLight: step.roomLight };
  }
  return [next, emptyResult()];
}

function removeStep(show: ShowDocument, step: RemoveStep, ctx: Context): [ShowDocument, StepResult] {
  const found = targeted(show, step.target, ctx.selected, (id) => ctx.library.get(id));
  if (found.fixtures.length + found.objects.length === 0) throw new StepProblem("nothing-to-remove");
  const next = removeObjects(removeFixtures(show, found.fixtures.map((f) => f.id)), found.objects.map((o) => o.id));
  return [next, { ...emptyResult(), removed: [...found.fixtures, ...found.objects].map((i) => i.id), names: [...found.fixtures.map((f) => f.name), ...found.objects.map((o) => o.name ?? o.kind)] }];
}

// The carrier a fixture stands on or in, when it is a totem or a stand.
function standCarrier(show: ShowDocument, f: ShowFixture): ShowObject | undefined {
  if (!f.attach || TRUSS_MOUNTS.has(f.attach.mount)) return undefined;
  const carrier = show.objects?.find((o) => o.id === f.attach!.to);
  return carrier && (carrier.kind === "totem" || carrier.kind === "stand") ? carrier : undefined;
}

function moveStep(show: ShowDocument, step: MoveStep, ctx: Context): [ShowDocument, StepResult] {
  const found = targeted(show, step.target, ctx.selected, (id) => ctx.library.get(id));
  const objectIds = new Set(found.objects.map((o) => o.id));
  const fixtures: ShowFixture[] = [];
  for (const f of found.fixtures) {
    const carrier = standCarrier(show, f);
    if (carrier) objectIds.add(carrier.id);
    else fixtures.push(f);
  }
  // Items carried by another moving item go with it.
  const objects = (show.objects ?? []).filter((o) => objectIds.has(o.id) && !(o.attach && objectIds.has(o.attach.to)));
  const movingFixtures = fixtures.filter((f) => !(f.attach && objectIds.has(f.attach.to)));
  if (objects.length + movingFixtures.length === 0) throw new StepProblem("nothing-to-move");
  let next = show;
  const room = roomOfShow(show);
  let anchorName: string | undefined;
  if (step.to) {
    const moving = new Set(objects.map((o) => o.id));
    const others = visibleObjects(show).filter((o) => !moving.has(o.id));
    const first = objects[0];
    const bounds = first ? objectBounds(first) : null;
    const spots = spotsOrProblem(step.to, objects.length + movingFixtures.length, show, { halfW: bounds?.halfW ?? 0, halfD: bounds?.halfD ?? 0 }, others);
    anchorName = spots.object?.name;
    objects.forEach((o, i) => {
      const s = spots.spots[i];
      next = moveObject(next, o.id, [s.x, o.position[1], s.z], s.turn);
    });
    movingFixtures.forEach((f, k) => {
      const s = spots.spots[objects.length + k];
      const profile = ctx.library.get(f.fixtureId);
      const choices = placementChoices(profile);
      if (spots.truss && profile && (choices.includes("hanging") || choices.includes("truss-top"))) {
        const placed = { ...f, position: [s.x, f.position[1], s.z] as ShowFixture["position"], rotation: [f.rotation[0], s.turn, f.rotation[2]] as ShowFixture["rotation"] };
        next = attachToTruss(replaceFixture(next, placed), f.id, choices.includes("hanging") ? "under" : "on-top", spots.truss.id);
        return;
      }
      const rotation = profile ? aimedRotation(profile, spots.wall ? "wall" : "up", s, room) : f.rotation;
      const { attach: _dropped, ...loose } = next.fixtures.find((x) => x.id === f.id)!;
      const free: ShowFixture = { ...loose, position: [loose.position[0], 0, loose.position[2]] };
      if (hasPlacementChoices(profile)) free.placement = "floor";
      next = replaceFixture(next, free);
      const skip = fixtureSkips(profile, next.objects ?? []);
      next = moveFixture(next, f.id, [s.x, 0, s.z], rotation, insideByProfile((id) => ctx.library.get(id)), skip);
    });
  } else if (step.by) {
    const { x: dx, z: dz } = step.by;
    for (const o of objects) {
      const [x, z] = clampToRoom([o.position[0] + dx, o.position[2] + dz], room);
      next = moveObject(next, o.id, [x, o.position[1], z], turnOf(o));
    }
    for (const f of movingFixtures) {
      const [x, z] = clampToRoom([f.position[0] + dx, f.position[2] + dz], room);
      const current = next.fixtures.find((c) => c.id === f.id)!;
      if (trussOf(next, current)) next = moveOnTruss(next, f.id, [x, current.position[1], z], current.rotation);
      else next = moveFixture(next, f.id, [x, current.position[1], z], current.rotation, insideByProfile((id) => ctx.library.get(id)), fixtureSkips(ctx.library.get(f.fixtureId), next.objects ?? []));
    }
  }
  const names = [...movingFixtures.map((f) => f.name), ...objects.map((o) => o.name ?? o.kind)];
  return [next, { ...emptyResult(), changed: [...movingFixtures.map((f) => f.id), ...objects.map((o) => o.id)], names, anchorName }];
}

function repatchStep(show: ShowDocument, step: RepatchStep, ctx: Context): [ShowDocument, StepResult] {
  const found = targeted(show, step.target, ctx.selected, (id) => ctx.library.get(id)).fixtures;
  if (found.length === 0) throw new StepProblem("nothing-to-repatch");
  const universe = step.universe ?? found[0].universe;
  const targets = new Set(found.map((f) => f.id));
  const done: ShowFixture[] = [];
  let start = step.start ?? 1;
  for (const f of found) {
    const profile = ctx.library.get(f.fixtureId);
    const modeId = step.mode !== undefined && profile?.modes.some((m) => m.id === step.mode) ? step.mode : f.modeId;
    const footprint = ctx.library.mode(f.fixtureId, modeId)?.footprint ?? 1;
    const others = [...show.fixtures.filter((o) => !targets.has(o.id)), ...done];
    const address = freeAddress(ctx.library, others, universe, footprint, start);
    if (address === null) throw new StepProblem("universe-full", String(universe + 1));
    done.push({ ...f, modeId, universe, address });
    start = address + footprint;
  }
  let next = show;
  for (const f of done) next = replaceFixture(next, f);
  const first = Math.min(...done.map((f) => f.address));
  const last = Math.max(...done.map((f) => f.address + (ctx.library.mode(f.fixtureId, f.modeId)?.footprint ?? 1) - 1));
  return [next, { ...emptyResult(), changed: done.map((f) => f.id), names: done.map((f) => f.name), universe, channels: [first, last] }];
}

function runStep(show: ShowDocument, step: PlanStep, ctx: Context): [ShowDocument, StepResult] {
  switch (step.op) {
    case "add_lights": return addLights(show, step, ctx);
    case "add_objects": return addObjectsStep(show, step);
    case "add_preset": return addPreset(show, step);
    case "show": return showStep(show, step);
    case "remove": return removeStep(show, step, ctx);
    case "move": return moveStep(show, step, ctx);
    case "repatch": return repatchStep(show, step, ctx);
    case "ask": return [show, emptyResult()];
  }
}

// The plan carried out on the document; `on` lists the steps switched on (all by default).
export function applyPlan(show: ShowDocument, library: DescribeLibrary, plan: Plan, selectedIds: readonly string[], on?: readonly boolean[]): Application {
  const ask = plan.steps.find((s) => s.op === "ask");
  if (ask && ask.op === "ask") return { show, steps: plan.steps.map(() => null), problems: [], ask: { question: ask.question, options: ask.options } };
  const ctx: Context = { library, selected: new Set(selectedIds) };
  let running = show;
  const steps: (StepResult | null)[] = [];
  const problems: PlanProblem[] = [];
  plan.steps.forEach((step, i) => {
    if (on && on[i] === false) return steps.push(null);
    try {
      const [next, result] = runStep(running, step, ctx);
      running = next;
      steps.push(result);
    } catch (error) {
      if (!(error instanceof StepProblem)) throw error;
      problems.push(error.detail === undefined ? { step: i, code: error.code } : { step: i, code: error.code, detail: error.detail });
      steps.push(null);
    }
  });
  return { show: running, steps, problems };
}
