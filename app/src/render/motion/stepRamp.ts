// Spreads small DMX steps over the time they were held. A controller sends 8-bit pan and tilt
// in coarse steps a few dozen times a second; drawn as they come, a head ticks from step to
// step. A step of at most 1.5 DMX steps is ramped so that it arrives a quarter later than the
// next one is due, and the movement never stops between steps; anything larger jumps and is
// left to the axis's speed and acceleration limits.

const MAX_HELD_S = 0.5;
const SMALL_STEPS = 1.5;
const LATE = 1.25;

export class StepRamp {
  pos = 0;
  goal = 0;
  rate = 0;
  held = 0;
  heldBefore = MAX_HELD_S;

  reset(value: number): void {
    this.pos = value;
    this.goal = value;
    this.rate = 0;
    this.held = 0;
    this.heldBefore = MAX_HELD_S;
  }

  next(target: number, step: number, dt: number): number {
    this.held += dt;
    if (target !== this.goal) {
      const n = Math.min(this.held, MAX_HELD_S);
      const r = (n + this.heldBefore) / 2;
      const small = Math.abs(target - this.goal) <= SMALL_STEPS * step;
      this.goal = target;
      this.held = 0;
      this.heldBefore = n;
      if (small && r > 0) {
        this.rate = Math.abs(target - this.pos) / (LATE * r);
      } else {
        this.pos = target;
        this.rate = 0;
      }
    }
    const left = this.goal - this.pos;
    const move = this.rate * dt;
    this.pos = Math.abs(left) <= move ? this.goal : this.pos + Math.sign(left) * move;
    return this.pos;
  }
}
