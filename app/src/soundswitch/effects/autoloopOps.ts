// The edits of autoloops, steps and effects, and the play list of a loop. Each returns
// a new record and never changes its argument.
import { cutText } from "../../show/sceneRecords/cutText";
import { EFFECT_KINDS, effectRecord, type EffectOptions, type EffectParams, type ParamName } from "../../show/sceneRecords/effectCatalogue";
import { readEffect } from "../../show/sceneRecords/readEffect";
import {
  BEATS_PER_BAR, DEFAULT_BARS, DEFAULT_BEATS, MAX_BEATS, copyLight, emptyLight,
  type Autoloop, type AutoloopBody, type Effect, type Scene, type Step,
} from "../../show/sceneRecords/records";

export const newAutoloop = (id: string, name: string): Autoloop => ({ id, name: cutText(name), bars: DEFAULT_BARS, steps: [] });

export const newStep = (id: string): Step => ({ id, name: "", lights: [], beats: DEFAULT_BEATS, effects: [] });

/** A step made from a scene: its name, a deep copy of its lights without attributes, 16 beats. */
export function stepFromScene(id: string, scene: Scene): Step {
  const step = { id, name: scene.name } as Step;
  if (scene.name !== "") step.from = scene.name;
  step.lights = scene.lights.map((l) => ({ ...copyLight(l), attributes: null }));
  step.beats = DEFAULT_BEATS;
  step.effects = [];
  return step;
}

/** The step seen as a scene without fades (what the scene player and scene edits work on). */
export const stepAsScene = (step: Step): Scene => ({ id: step.id, name: step.name, lights: step.lights, fadeIn: 0, fadeOut: 0 });

export const loopBeats = (loop: AutoloopBody): number => loop.bars * BEATS_PER_BAR;

export interface Played {
  /** Index of the step in the loop's steps. */
  index: number;
  start: number;
  end: number;
}

/** The steps as played, in beats: repeated in order until the loop is full, the last one cut at its end. */
export function playList(loop: AutoloopBody): Played[] {
  const length = loopBeats(loop);
  const total = loop.steps.reduce((n, s) => n + s.beats, 0);
  if (!(total > 0) || loop.steps.length === 0) return [];
  const out: Played[] = [];
  let start = 0;
  for (let i = 0; start < length; i = (i + 1) % loop.steps.length) {
    const beats = loop.steps[i].beats;
    if (!(beats > 0)) continue;
    out.push({ index: i, start, end: Math.min(start + beats, length) });
    start += beats;
  }
  return out;
}

const clampIndex = (index: number, count: number): number =>
  Number.isFinite(index) ? Math.max(0, Math.min(count, Math.round(index))) : count;

export function insertStep<L extends AutoloopBody>(loop: L, step: Step, index: number = loop.steps.length): L {
  const steps = [...loop.steps];
  steps.splice(clampIndex(index, steps.length), 0, step);
  return { ...loop, steps };
}

export const removeStep = <L extends AutoloopBody>(loop: L, stepId: string): L =>
  ({ ...loop, steps: loop.steps.filter((s) => s.id !== stepId) });

export function moveStep<L extends AutoloopBody>(loop: L, stepId: string, index: number): L {
  const from = loop.steps.findIndex((s) => s.id === stepId);
  if (from < 0) return loop;
  const steps = loop.steps.filter((_, i) => i !== from);
  steps.splice(clampIndex(index, steps.length), 0, loop.steps[from]);
  return { ...loop, steps };
}

export const updateStep = <L extends AutoloopBody>(loop: L, stepId: string, change: (step: Step) => Step): L =>
  ({ ...loop, steps: loop.steps.map((s) => (s.id === stepId ? change(s) : s)) });

/** Beats rounded and clamped to 1..512; a beat count that is not a number leaves the step. */
export function setStepBeats(step: Step, beats: number): Step {
  if (!Number.isFinite(beats)) return step;
  return { ...step, beats: Math.max(1, Math.min(MAX_BEATS, Math.round(beats))) };
}

/**
 * A scene edit applied to the step: each light keeps its place (an empty light where the
 * edit removed it), and lights the edit added are appended.
 */
export function editStepLights(step: Step, edit: (scene: Scene) => Scene): Step {
  const edited = edit(stepAsScene(step)).lights;
  const byFixture = new Map(edited.map((l) => [l.fixtureId, l]));
  const had = new Set(step.lights.map((l) => l.fixtureId));
  const lights = step.lights.map((l) => byFixture.get(l.fixtureId) ?? emptyLight(l.fixtureId));
  for (const l of edited) if (!had.has(l.fixtureId)) lights.push(l);
  return { ...step, lights };
}

/** A new effect from catalogue or menu options, on every light of its step. */
export function newEffect(id: string, options: EffectOptions): Effect {
  const { kind, ...params } = structuredClone(options);
  return effectRecord(id, kind, null, undefined, params as EffectParams);
}

export const addEffect = (step: Step, effect: Effect): Step => ({ ...step, effects: [...step.effects, effect] });

export const removeEffect = (step: Step, effectId: string): Step =>
  ({ ...step, effects: step.effects.filter((e) => e.id !== effectId) });

/**
 * The change merged into the effect and read again. A change that reads as invalid is ignored,
 * and so is one whose option the reader would replace (a value outside its list), rather than
 * letting the option fall back to its default.
 */
export function updateEffect(step: Step, effectId: string, change: Partial<Effect>): Step {
  return {
    ...step,
    effects: step.effects.map((e) => {
      if (e.id !== effectId) return e;
      const read = readEffect({ ...e, ...change });
      if (!read) return e;
      const params = change as Record<string, unknown>;
      const kept = (Object.keys(EFFECT_KINDS[read.kind].defaults) as ParamName[])
        .every((name) => !(name in params) || JSON.stringify(read[name]) === JSON.stringify(params[name]));
      return kept ? read : e;
    }),
  };
}
