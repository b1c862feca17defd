import { inOutCubic, inQuad, lerp, outCubic } from "./easing";

// The reveal: the picture goes dark, the camera cuts to a close view of the rig, and when the
// music drops the light comes up with a swell of haze and bloom while the camera pushes back.

export const REVEAL = {
  downS: 0.5,
  cutS: 0.55,
  readyS: 0.6,
  maxWaitS: 1.5,
  upS: 1.5,
  pushS: 5.2,
  hazeRiseS: 1.2,
  hazeSettleS: 3.5,
  bloomRiseS: 0.6,
  bloomSettleS: 2.5,
  dim: 0.03,
  hazePeak: 1.35,
  bloomPeak: 1.3,
} as const;

export interface RevealFrame {
  exposure: number;
  haze: number;
  bloom: number;
  cut: boolean;
  push: number;
  done: boolean;
}

// The reveal at t seconds, with the drop at `drop` seconds (null: none yet).
export function revealCurve(t: number, drop: number | null, moveCamera: boolean, out: RevealFrame = { exposure: 1, haze: 1, bloom: 1, cut: false, push: 0, done: false }): RevealFrame {
  const R = REVEAL;
  out.cut = moveCamera && t >= R.cutS;
  if (drop === null || t < drop) {
    out.exposure = lerp(1, R.dim, inQuad(t / R.downS));
    out.haze = t >= R.cutS ? 0 : 1;
    out.bloom = 1;
    out.push = 0;
    out.done = false;
    return out;
  }
  const o = t - drop;
  out.exposure = lerp(R.dim, 1, outCubic(o / R.upS));
  out.haze = o < R.hazeRiseS ? lerp(0, R.hazePeak, outCubic(o / R.hazeRiseS)) : lerp(R.hazePeak, 1, inOutCubic((o - R.hazeRiseS) / (R.hazeSettleS - R.hazeRiseS)));
  out.bloom = o < R.bloomRiseS ? lerp(1, R.bloomPeak, outCubic(o / R.bloomRiseS)) : lerp(R.bloomPeak, 1, inOutCubic((o - R.bloomRiseS) / (R.bloomSettleS - R.bloomRiseS)));
  out.push = moveCamera ? inOutCubic(o / R.pushS) : 0;
  out.done = o >= Math.max(R.hazeSettleS, moveCamera ? R.pushS : 0);
  if (out.done) {
    out.exposure = out.haze = out.bloom = 1;
    out.push = moveCamera ? 1 : 0;
  }
  return out;
}

// A musical hit in the summed DMX: a jump well above the running level.
export class DmxHitDetector {
  static readonly RATIO = 1.6;
  static readonly MIN_JUMP = 1020;
  private level = -1;

  feed(total: number): boolean {
    if (this.level < 0) {
      this.level = total;
      return false;
    }
    const hit = total > this.level * DmxHitDetector.RATIO && total - this.level >= DmxHitDetector.MIN_JUMP;
    this.level = 0.85 * this.level + 0.15 * total;
    return hit;
  }

  reset(): void {
    this.level = -1;
  }
}

// The sum of every value of every universe of a DMX store.
export function dmxTotal(universes: Iterable<{ data: Uint8Array; length: number }>): number {
  let total = 0;
  for (const u of universes) for (let i = 0; i < u.length; i++) total += u.data[i];
  return total;
}
