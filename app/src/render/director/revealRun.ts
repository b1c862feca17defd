import { DmxHitDetector, REVEAL, revealCurve, type RevealFrame } from "./revealCurve";

// One reveal's clock: when it started, when the music dropped (a hit in the summed DMX after
// the earliest moment one counts, or anyway after waiting long enough), and the curve's frame.

export interface DmxPulse {
  version: number;
  total(): number;
}

export class RevealRun {
  private start: number | null = null;
  private drop: number | null = null;
  private version = -1;
  private readonly hits = new DmxHitDetector();
  private readonly frame: RevealFrame = { exposure: 1, haze: 1, bloom: 1, cut: false, push: 0, done: false };

  constructor(readonly moveCamera: boolean) {}

  get started(): boolean {
    return this.start !== null;
  }

  begin(nowS: number): void {
    this.start = nowS;
  }

  // The reveal's frame at nowS seconds (begin first).
  step(nowS: number, dmx: DmxPulse): RevealFrame {
    const t = nowS - (this.start ?? nowS);
    if (this.drop === null) {
      if (dmx.version !== this.version) {
        this.version = dmx.version;
        if (this.hits.feed(dmx.total()) && t >= REVEAL.readyS) this.drop = t;
      }
      if (this.drop === null && t >= REVEAL.readyS + REVEAL.maxWaitS) this.drop = t;
    }
    return revealCurve(t, this.drop, this.moveCamera, this.frame);
  }

  get dropAt(): number | null {
    return this.drop;
  }
}
