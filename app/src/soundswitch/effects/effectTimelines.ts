// The effect engine: an autoloop turned into per-light timelines. The steps play in order
// until the loop is full; each step lays its static look over its span and its effects
// replace parts of it. Linked fixtures act as one light, and every random choice comes
// from a generator seeded by the effect's id and the repeat number, so the same autoloop
// always gives the same timelines.
import { playList } from "./autoloopOps";
import { effectOutputs, type EffectOutput } from "./effectOutputs";
import { effectTargets, targetSets } from "./effectTargets";
import type { FixtureSource, StageFixture } from "../project/fixtureSource";
import type { LightCategories } from "../../show/sceneRecords/lightCategories";
import type { EffectLight } from "./orderLights";
import type { AutoloopBody, PositionRef, SceneLight } from "../../show/sceneRecords/records";
import { seededRandom } from "./seededRandom";
import { TICKS_PER_BEAT, type LightTimeline, type Timelines } from "./timelines";
import { isMovingHead, leadersOf, lightsPlayed, linkedGroups } from "../../show/linkedGroups";

/** Show fixture id to the ids of the Positions its head can take in the paired venue. */
export type PositionHolds = ReadonlyMap<string, ReadonlySet<string>>;

interface StepPlay {
  start: number;
  end: number;
  statics: Map<string, SceneLight>;
  outputs: Map<string, EffectOutput>;
}

/** The timelines of an autoloop over the show's fixtures; without holds every head can take every Position. */
export function effectTimelines(
  autoloop: AutoloopBody,
  fixtures: readonly StageFixture[],
  categories: LightCategories,
  holds: PositionHolds | null | undefined,
  library: FixtureSource,
): Timelines {
  const played = playList(autoloop).map((p) => ({ index: p.index, start: p.start * TICKS_PER_BEAT, end: p.end * TICKS_PER_BEAT }));
  const leaders = leadersOf(linkedGroups(library, fixtures));
  const heads = new Set(fixtures.filter((f) => isMovingHead(library, f)).map((f) => f.id));
  const sets = targetSets(fixtures, (id) => heads.has(id));
  const unaimed = new Set<string>();
  const canTake = (fixtureId: string, position: PositionRef): boolean => {
    const ok = !holds || (holds.get(fixtureId)?.has(position.id) ?? false);
    if (!ok) unaimed.add(fixtureId);
    return ok;
  };

  const plays: StepPlay[] = [];
  const timesPlayed = new Map<number, number>();
  for (const entry of played) {
    const n = timesPlayed.get(entry.index) ?? 0;
    timesPlayed.set(entry.index, n + 1);
    const step = autoloop.steps[entry.index];
    const lights = step.lights.filter((l) => sets.ids.has(l.fixtureId));
    const lightIds = lights.map((l) => l.fixtureId);
    const outputs = new Map<string, EffectOutput>();
    for (const effect of step.effects) {
      const targets = new Set([...effectTargets(effect, lightIds, categories, sets)].map((id) => leaders.get(id) ?? id));
      const effectLights: EffectLight[] = fixtures
        .filter((f) => targets.has(f.id))
        .map((f) => ({ id: f.id, x: f.position[0], head: heads.has(f.id) }));
      const ctx = { start: entry.start, end: entry.end, lights: effectLights, random: seededRandom(`${effect.id}:${n}`), holds: canTake };
      for (const [id, output] of effectOutputs(effect, ctx)) outputs.set(id, { ...outputs.get(id), ...output });
    }
    plays.push({ start: entry.start, end: entry.end, statics: lightsPlayed(lights, fixtures, library), outputs });
  }

  const own = new Map<string, LightTimeline>();
  for (const fixture of fixtures) {
    if (leaders.has(fixture.id)) continue;
    const timeline = lightTimeline(fixture.id, heads.has(fixture.id), plays, canTake);
    if (timeline) own.set(fixture.id, timeline);
  }
  const timelines: LightTimeline[] = [];
  for (const fixture of fixtures) {
    const leader = leaders.get(fixture.id);
    const timeline = leader === undefined ? own.get(fixture.id) : own.get(leader);
    if (timeline) timelines.push(leader === undefined ? timeline : { ...structuredClone(timeline), fixtureId: fixture.id });
  }
  return {
    bars: autoloop.bars,
    end: autoloop.bars * 4 * TICKS_PER_BEAT,
    played,
    lights: timelines,
    unaimed: fixtures.filter((f) => unaimed.has(f.id)).map((f) => f.id),
  };
}

/** One fixture's blocks over the played steps: an effect's output, else the step's static value. */
function lightTimeline(
  fixtureId: string,
  head: boolean,
  plays: readonly StepPlay[],
  canTake: (fixtureId: string, position: PositionRef) => boolean,
): LightTimeline | null {
  const t: LightTimeline = { fixtureId, intensity: [], colors: [], strobes: [], positions: [], movements: [] };
  for (const { start, end, statics, outputs } of plays) {
    const out = outputs.get(fixtureId);
    const light = statics.get(fixtureId);
    if (!out && !light) continue;
    if (out?.intensity) t.intensity.push(...out.intensity);
    else if (light && light.intensity !== null) {
      t.intensity.push({ start, end, points: [{ time: start, level: light.intensity }, { time: end - 1, level: light.intensity }] });
    }
    if (out?.colors) t.colors.push(...out.colors);
    else if (light?.color) t.colors.push({ start, end, from: [...light.color], to: [...light.color] });
    if (out?.strobes) t.strobes.push(...out.strobes);
    else if (light && light.strobe !== null) t.strobes.push({ start, end, from: light.strobe, to: light.strobe });
    if (!head) continue;
    if (out?.positions) t.positions.push(...out.positions);
    else if (light?.point) t.positions.push({ start, end, cues: [{ time: start, target: { point: [...light.point] } }] });
    else if (light?.position && canTake(fixtureId, light.position)) {
      t.positions.push({ start, end, cues: [{ time: start, target: { position: { ...light.position } } }] });
    }
    if (out?.movements) t.movements.push(...out.movements);
    else if (light?.movement) {
      const m = light.movement;
      t.movements.push({ start, end, shape: m.shape, sizeFrom: m.size, sizeTo: m.size, speed: m.speed, reverse: false });
    }
  }
  const empty = !t.intensity.length && !t.colors.length && !t.strobes.length && !t.positions.length && !t.movements.length;
  return empty ? null : t;
}
