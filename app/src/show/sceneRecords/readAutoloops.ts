// Reading the stored autoloops, their steps and effects, and the entries of edited,
// sent or hidden ready-made autoloops.
import { cutText } from "./cutText";
import { readEffect } from "./readEffect";
import {
  DEFAULT_BARS, DEFAULT_BEATS, LOOP_BARS, MAX_BEATS,
  type Autoloop, type AutoloopBody, type Effect, type ReadyMadeLoopEntry, type Step,
} from "./records";
import { isInteger, isPlain, isText, readLights, readReadyMadeEntries, readSent, type ShowSets } from "./readValues";

function readStep(v: Record<string, unknown> & { id: string }, sets: ShowSets): Step {
  const effects: Effect[] = [];
  const effectIds = new Set<string>();
  if (Array.isArray(v.effects)) {
    for (const stored of v.effects) {
      const effect = readEffect(stored, sets.fixtureIds);
      if (!effect || effectIds.has(effect.id)) continue;
      effectIds.add(effect.id);
      effects.push(effect);
    }
  }
  const step = { id: v.id, name: isText(v.name) ? cutText(v.name) : "" } as Step;
  if (isText(v.from) && v.from !== "") step.from = cutText(v.from);
  step.lights = readLights(v.lights, sets).map((light) => ({ ...light, attributes: null }));
  step.beats = isInteger(v.beats) && v.beats >= 1 && v.beats <= MAX_BEATS ? v.beats : DEFAULT_BEATS;
  step.effects = effects;
  return step;
}

/** An autoloop's bars and steps, or null when it has no list of steps. */
export function readAutoloopBody(v: unknown, sets: ShowSets): AutoloopBody | null {
  if (!isPlain(v) || !Array.isArray(v.steps)) return null;
  const steps: Step[] = [];
  const ids = new Set<string>();
  for (const stored of v.steps) {
    if (!isPlain(stored) || !isText(stored.id) || ids.has(stored.id)) continue;
    ids.add(stored.id);
    steps.push(readStep(stored as Record<string, unknown> & { id: string }, sets));
  }
  const bars = (LOOP_BARS as readonly unknown[]).includes(v.bars) ? (v.bars as number) : DEFAULT_BARS;
  return { bars, steps };
}

/** The autoloops of a stored list; ids are unique, the first kept one wins. */
export function readAutoloops(value: unknown, sets: ShowSets): Autoloop[] {
  if (!Array.isArray(value)) return [];
  const ids = new Set<string>();
  const out: Autoloop[] = [];
  for (const v of value) {
    if (!isPlain(v) || !isText(v.id) || !isText(v.name) || ids.has(v.id)) continue;
    const body = readAutoloopBody(v, sets);
    if (!body) continue;
    ids.add(v.id);
    const loop: Autoloop = { id: v.id, name: cutText(v.name), bars: body.bars, steps: body.steps };
    const sent = readSent(v.sent);
    if (sent) loop.sent = sent;
    out.push(loop);
  }
  return out;
}

/** The ready-made autoloop entries; an edit counts when it reads as an autoloop's bars and steps. */
export const readReadyMadeLoops = (value: unknown, sets: ShowSets): ReadyMadeLoopEntry[] =>
  readReadyMadeEntries<ReadyMadeLoopEntry>(value, (edit) => readAutoloopBody(edit, sets) ?? undefined);
