// The Position effects: heads taking the effect's SoundSwitch Positions in turn, at
// random, or changing and holding; a head only takes Positions it can reach in the venue.
import { paramOf } from "../../show/sceneRecords/effectCatalogue";
import { barLength, times, type EffectContext } from "./effectShapes";
import type { EffectOutput } from "./effectShapes";
import { indexSequence } from "./indexSequence";
import type { Effect } from "../../show/sceneRecords/records";
import type { PositionCue } from "./timelines";

export function positionOutputs(effect: Effect, ctx: EffectContext): Map<string, EffectOutput> {
  const out = new Map<string, EffectOutput>();
  const positions = paramOf(effect, "positions");
  const heads = ctx.lights.filter((l) => l.head);
  if (positions.length === 0 || heads.length === 0) return out;
  const count = positions.length;
  const length = barLength(effect.kind === "position-chase" ? paramOf(effect, "beatLength") : paramOf(effect, "spacing"));
  const at = times(ctx.start, ctx.end, length);
  const picked =
    effect.kind === "position-chase" ? indexSequence("forward", count, at.length, ctx.random)
    : effect.kind === "change-and-hold" ? indexSequence("random", count, at.length, ctx.random)
    : at.map(() => Math.floor(ctx.random() * count));

  for (const head of heads) {
    const canTake = positions.map((p) => ctx.holds(head.id, p));
    const cues: PositionCue[] = [];
    let previous = -1;
    at.forEach((t, k) => {
      const chosen = effect.kind === "position-chase" ? (canTake[picked[k]] ? picked[k] : -1) : firstTakeable(canTake, picked[k], effect.kind === "change-and-hold" ? previous : -1);
      if (chosen < 0) return;
      cues.push({ time: t, target: { position: { ...positions[chosen] } } });
      previous = chosen;
    });
    out.set(head.id, { positions: cues.length > 0 ? [{ start: ctx.start, end: ctx.end, cues }] : [] });
  }
  return out;
}

/** The first takeable index from `from` round the list, passing over `skip` unless it is the only one. */
function firstTakeable(canTake: readonly boolean[], from: number, skip: number): number {
  let only = -1;
  for (let i = 0; i < canTake.length; i++) {
    const j = (from + i) % canTake.length;
    if (!canTake[j]) continue;
    if (j !== skip) return j;
    only = j;
  }
  return only;
}
