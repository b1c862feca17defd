// The texts of the autoloop editor: lengths in beats and bars, how the steps fill the loop,
// the step rows' labels and where a step plays.
import { translate } from "../../base/i18n/translate";
import { loopBeats, playList, type Played } from "../effects/autoloopOps";
import { BEATS_PER_BAR, type AutoloopBody, type Step } from "../../show/sceneRecords/records";
import { effectName } from "./effectTexts";

/** A number with at most two decimals ("1.5", "0.33", "6"). */
export const twoDecimals = (value: number): string => String(Math.round(value * 100) / 100);

/** "1 bar" or "{0} bars" for a positive multiple of 4 beats, else "1 beat" or "{0} beats". */
export function lengthText(beats: number): string {
  if (beats > 0 && beats % BEATS_PER_BAR === 0) {
    const bars = beats / BEATS_PER_BAR;
    return bars === 1 ? translate("1 bar") : translate("{0} bars", { 0: bars });
  }
  return beats === 1 ? translate("1 beat") : translate("{0} beats", { 0: twoDecimals(beats) });
}

export interface FillText {
  text: string;
  /** The steps fill the loop exactly. */
  exact: boolean;
}

/** How the steps' beats fill the loop: "6 of 8 bars · they repeat", "12 of 8 bars · cut at the end". */
export function fillText(loop: AutoloopBody): FillText {
  const beats = loop.steps.reduce((sum, s) => sum + s.beats, 0);
  const length = loopBeats(loop);
  const base = translate("{0} of {1} bars", { 0: twoDecimals(beats / BEATS_PER_BAR), 1: loop.bars });
  if (beats === length) return { text: base, exact: true };
  if (beats === 0) return { text: base, exact: false };
  return { text: translate(beats < length ? "{0} · they repeat" : "{0} · cut at the end", { 0: base }), exact: false };
}

/** "3 · Drop" for a named step, else "Step 3" (its place in the list, from 1). */
export function stepLabel(step: Step, index: number): string {
  const name = step.name.trim();
  return name !== "" ? `${index + 1} · ${name}` : translate("Step {0}", { 0: index + 1 });
}

/** "2 bars · Forward Chase, Rainbow": the length, then the effects' names. */
export function stepSubLine(step: Step): string {
  const length = lengthText(step.beats);
  return step.effects.length === 0 ? length : `${length} · ${step.effects.map(effectName).join(", ")}`;
}

/** The step's first played span, or null when the loop never reaches it. */
export function firstSpan(loop: AutoloopBody, index: number): Played | null {
  return playList(loop).find((p) => p.index === index) ?? null;
}

const barRange = (span: Played): [number, number] => [Math.floor(span.start / BEATS_PER_BAR) + 1, Math.ceil(span.end / BEATS_PER_BAR)];

/** "Bar 3" or "Bars 3–4" for the step's first play, or "Past the end of the loop". */
export function stepBarsText(loop: AutoloopBody, index: number): string {
  const span = firstSpan(loop, index);
  if (!span) return translate("Past the end of the loop");
  const [from, to] = barRange(span);
  return from >= to ? translate("Bar {0}", { 0: from }) : translate("Bars {0}–{1}", { 0: from, 1: to });
}

/** The effect dialog's where text: "Step 2 · bars 3–4". */
export function dialogWhereText(loop: AutoloopBody, index: number): string {
  const step = translate("Step {0}", { 0: index + 1 });
  const span = firstSpan(loop, index);
  if (!span) return step;
  const [from, to] = barRange(span);
  const bars = from >= to ? translate("bar {0}", { 0: from }) : translate("bars {0}–{1}", { 0: from, 1: to });
  return `${step} · ${bars}`;
}

export interface BarNumber {
  /** Where it stands on the track, in beats. */
  at: number;
  text: string;
}

/**
 * The numbers under the track: the bar of each played span's start when it lies at least an
 * eighth of the loop after the number before; the last also names the loop's bars when it is
 * below them and an eighth of the loop follows it.
 */
export function barNumbers(loop: AutoloopBody): BarNumber[] {
  const length = loopBeats(loop);
  const gap = length / 8;
  const out: { at: number; bar: number }[] = [];
  for (const span of playList(loop)) {
    const last = out[out.length - 1];
    if (last && span.start - last.at < gap) continue;
    out.push({ at: span.start, bar: Math.floor(span.start / BEATS_PER_BAR) + 1 });
  }
  const numbers = out.map((n) => ({ at: n.at, text: String(n.bar) }));
  const last = out[out.length - 1];
  if (last && last.bar < loop.bars && length - last.at >= gap) numbers.push({ at: length, text: String(loop.bars) });
  return numbers;
}

/** The bar of a loop position in beats, from 1. */
export const barOf = (beats: number): number => Math.floor(beats / BEATS_PER_BAR) + 1;

/** "Bar {0} of {1}". */
export const barCounter = (bar: number, bars: number): string => translate("Bar {0} of {1}", { 0: bar, 1: bars });
