// A transport of beats at 128 a minute: where it stands, running or paused.

export const PREVIEW_BPM = 128;

export class TransportClock {
  anchorBeats = 0;
  anchorMs = 0;
  running = false;

  /** Beats run at `now`. */
  ran(now: number): number {
    return this.anchorBeats + (this.running ? ((now - this.anchorMs) * PREVIEW_BPM) / 60000 : 0);
  }

  restart(now: number): void {
    this.anchorBeats = 0;
    this.anchorMs = now;
    this.running = true;
  }

  /** Starts from where it stands; false when it already ran. */
  play(now: number): boolean {
    if (this.running) return false;
    this.anchorMs = now;
    this.running = true;
    return true;
  }

  /** Stops where it stands; false when it was stopped. */
  pause(now: number): boolean {
    if (!this.running) return false;
    this.anchorBeats = this.ran(now);
    this.anchorMs = now;
    this.running = false;
    return true;
  }

  place(beats: number, now: number): void {
    this.anchorBeats = beats;
    this.anchorMs = now;
  }
}
