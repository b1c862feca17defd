// The ready-made autoloops, put together from the built ready-made scenes with effects on
// the roles: colour chases, pulses, sweeps, builds and fades.
import { translateIn, translatable } from "../../base/i18n/translate";
import type { Language } from "../../base/i18n/languages";
import { newEffect, stepFromScene } from "../effects/autoloopOps";
import { defaultsOf, type EffectOptions } from "../../show/sceneRecords/effectCatalogue";
import type { LightCategory } from "../../show/sceneRecords/lightCategories";
import { type Autoloop, type Effect, type Rgb, type Scene, type SceneLight, type Step } from "../../show/sceneRecords/records";
import { LIGHTING_ROLES, type Roles } from "./readyMadeRoles";
import { READY_LOOP_PREFIX, READY_PREFIX } from "./readyMadeScenes";

type Target = "roles" | "hit" | "all";
interface StepEntry {
  scene: string;
  beats: number;
  change?: "shift" | "swap";
  effect?: { options: EffectOptions; on: Target };
  rolePulses?: true;
}
interface LoopEntry {
  id: string;
  name: string;
  bars: number;
  steps: StepEntry[];
}

const WHITE: Rgb = [255, 255, 255];
const on = (kind: EffectOptions["kind"], options: Partial<EffectOptions> = {}, target: Target = "roles") =>
  ({ options: { kind, ...defaultsOf(kind), ...options } as EffectOptions, on: target });

export const LOOP_CATALOGUE: readonly LoopEntry[] = [
  { id: "party-color-chase", name: translatable("Party: Color Chase"), bars: 8, steps: [
    { scene: "party-red-gold", beats: 16, effect: on("color-chase", { color: WHITE, background: [255, 0, 0] }) },
    { scene: "party-blue-purple", beats: 16, effect: on("color-chase", { color: WHITE, background: [0, 60, 255], direction: "backward" }) },
  ] },
  { id: "party-beat-pulse", name: translatable("Party: Beat Pulse"), bars: 8, steps: [
    { scene: "party-blue-purple", beats: 32, effect: on("flash-and-fade") },
  ] },
  { id: "party-blue-purple-swap", name: translatable("Party: Blue and Purple Swap"), bars: 16, steps: [
    { scene: "party-blue-purple", beats: 16 },
    { scene: "party-blue-purple", beats: 16, change: "shift" },
  ] },
  { id: "party-rainbow-sweep", name: translatable("Party: Rainbow Sweep"), bars: 16, steps: [
    { scene: "party-rainbow", beats: 32, effect: on("follow-chase") },
    { scene: "party-rainbow", beats: 32, effect: on("follow-chase", { order: "right-to-left" }) },
  ] },
  { id: "party-ice-shimmer", name: translatable("Party: Ice Shimmer"), bars: 16, steps: [
    { scene: "party-ice", beats: 32, effect: on("random-chase-1", { beatLength: 1 / 8 }) },
  ] },
  { id: "party-white-hits", name: translatable("Party: White Hits"), bars: 8, steps: [
    { scene: "full-white", beats: 32, effect: on("flash-and-fade", { beatLength: 1 / 2 }, "all") },
  ] },
  { id: "grand-entrance-build", name: translatable("Grand Entrance: Build"), bars: 32, steps: [
    { scene: "grand-entrance", beats: 96, effect: on("build-up", { palette: "warm-glow" }) },
    { scene: "grand-entrance", beats: 32, effect: on("color-drop", { color: WHITE }, "hit") },
  ] },
  { id: "first-dance-slow-sweep", name: translatable("First Dance: Slow Sweep"), bars: 64, steps: [
    { scene: "first-dance", beats: 64, rolePulses: true },
    { scene: "first-dance", beats: 64, change: "swap", rolePulses: true },
  ] },
  { id: "last-dance-fade", name: translatable("Last Dance: Fade"), bars: 32, steps: [
    { scene: "last-dance", beats: 64 },
    { scene: "last-dance", beats: 64, effect: on("fade-out") },
  ] },
];

const ROLE_CATEGORIES: LightCategory[] = ["default", "wash-primary", "spot-primary", "multi-cell-primary"];
const HIT_CATEGORIES: LightCategory[] = ["default", "wash-primary", "spot-primary", "strobe", "multi-cell-primary"];
const MIN_PULSE = 0.1;

/** The ready-made autoloops from the built scenes (not the user's edits of them). */
export function buildReadyMadeLoops(scenes: readonly Scene[], roles: Roles, language: Language): Autoloop[] {
  const byId = new Map(scenes.map((s) => [s.id, s]));
  const loops: Autoloop[] = [];
  for (const entry of LOOP_CATALOGUE) {
    const steps: Step[] = [];
    entry.steps.forEach((s, i) => {
      const scene = byId.get(READY_PREFIX + s.scene);
      if (scene) steps.push(buildStep(`${entry.id}/${i + 1}`, s, scene, roles));
    });
    if (steps.length === entry.steps.length) {
      loops.push({ id: READY_LOOP_PREFIX + entry.id, name: translateIn(language, entry.name), bars: entry.bars, steps });
    }
  }
  return loops;
}

function buildStep(id: string, entry: StepEntry, scene: Scene, roles: Roles): Step {
  const base = stepFromScene(id, scene);
  let lights = base.lights;
  if (entry.change === "shift") lights = shiftColors(lights, roles);
  if (entry.change === "swap") lights = swapUplightsAndTubes(lights, roles);
  const effects: Omit<Effect, "id">[] = [];
  const onRoles = LIGHTING_ROLES.flatMap((r) => roles.members[r]);
  if (entry.effect) {
    const effect = newEffect("", entry.effect.options);
    if (entry.effect.on === "all") effects.push(effect);
    else if (onRoles.length > 0) {
      effects.push({ ...effect, fixtureIds: onRoles, categories: entry.effect.on === "hit" ? HIT_CATEGORIES : ROLE_CATEGORIES });
    }
  }
  if (entry.rolePulses) {
    for (const role of LIGHTING_ROLES) {
      const members = roles.members[role];
      const level = members.map((m) => lights.find((l) => l.fixtureId === m)?.intensity).find((v) => v !== null && v !== undefined);
      if (level === undefined || level === null || level < MIN_PULSE) continue;
      effects.push({ ...newEffect("", { kind: "smooth-pulse", ...defaultsOf("smooth-pulse"), beatLength: 1, pulse: level }), fixtureIds: [...members] });
    }
  }
  return {
    ...base, lights, beats: entry.beats,
    effects: effects.map((e, n) => ({ ...e, id: `${id}/${n + 1}` }) as Effect).map(orderEffectKeys),
  };
}

// Keys in the order records keep them: id first.
const orderEffectKeys = (e: Effect): Effect => {
  const { id, kind, fixtureIds, categories, ...params } = e;
  return (categories ? { id, kind, fixtureIds, categories, ...params } : { id, kind, fixtureIds, ...params }) as Effect;
};

/** Each role's fixtures, left to right, take the colour of the next (the last the first's). */
function shiftColors(lights: SceneLight[], roles: Roles): SceneLight[] {
  const colorOf = new Map(lights.map((l) => [l.fixtureId, l.color]));
  const next = new Map<string, Rgb | null>();
  for (const role of LIGHTING_ROLES) {
    const members = roles.members[role];
    members.forEach((id, i) => next.set(id, colorOf.get(members[(i + 1) % members.length]) ?? null));
  }
  return lights.map((l) => {
    const color = next.get(l.fixtureId);
    return color ? { ...l, color: [...color] } : l;
  });
}

/** Uplights take the tubes' colour and tubes the uplights', when both have one. */
function swapUplightsAndTubes(lights: SceneLight[], roles: Roles): SceneLight[] {
  const uplights = new Set(roles.members.uplights);
  const tubes = new Set(roles.members.tubes);
  const uplight = lights.find((l) => l.color && uplights.has(l.fixtureId))?.color;
  const tube = lights.find((l) => l.color && tubes.has(l.fixtureId))?.color;
  if (!uplight || !tube) return lights;
  return lights.map((l) =>
    uplights.has(l.fixtureId) ? { ...l, color: [...tube] } : tubes.has(l.fixtureId) ? { ...l, color: [...uplight] } : l);
}
