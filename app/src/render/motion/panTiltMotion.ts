import { StepRamp } from "./stepRamp";

// How a moving head gets where DMX says: small steps are ramped (StepRamp), then each axis
// follows its goal under a top speed and an acceleration, integrated in sub-steps of at most
// 1/120 s. Angles in degrees, speeds in degrees per second.

export interface MotionLimits {
  panSpeedDegS: number;
  tiltSpeedDegS: number;
  accelDegS2: number;
}

export const DEFAULT_MOTION: MotionLimits = { panSpeedDegS: 240, tiltSpeedDegS: 200, accelDegS2: 900 };

export interface AxisState {
  pos: number;
  vel: number;
}

const SUB_STEP_S = 1 / 120;
const SNAP_DEG = 1e-4;

// One sub-step of an axis toward its goal; `last` is the frame's last sub-step.
export function stepAxis(axis: AxisState, goal: number, topSpeed: number, accel: number, h: number, last: boolean): void {
  const distance = goal - axis.pos;
  if (Math.abs(distance) < SNAP_DEG && Math.abs(axis.vel) < accel * h) {
    axis.pos = goal;
    axis.vel = 0;
    return;
  }
  // Never faster than allows stopping at the goal, and slowing in proportion when very close.
  const desired = Math.sign(distance) * Math.min(topSpeed, Math.sqrt(2 * accel * Math.abs(distance)), 40 * Math.abs(distance));
  const change = Math.max(-accel * h, Math.min(accel * h, desired - axis.vel));
  axis.vel += change;
  axis.pos += axis.vel * h;
  if (last) {
    const after = goal - axis.pos;
    if (after === 0 || Math.sign(after) !== Math.sign(distance)) {
      axis.pos = goal;
      axis.vel = 0;
    }
  }
}

export class PanTiltMotion {
  readonly pan: AxisState = { pos: 0, vel: 0 };
  readonly tilt: AxisState = { pos: 0, vel: 0 };
  private started = false;
  private prevPan = 0;
  private prevTilt = 0;
  private readonly panRamp = new StepRamp();
  private readonly tiltRamp = new StepRamp();

  constructor(private readonly limits: MotionLimits = DEFAULT_MOTION) {}

  // Targets already carry the fixture's inversion signs; `speed` is the decoder's speed
  // factor (1 fastest, 0.04 at DMX speed 255); steps are one DMX step of each axis in degrees.
  update(pan: number, tilt: number, speed: number, dt: number, panStep = 0, tiltStep = 0): void {
    if (!this.started) {
      this.started = true;
      this.pan.pos = this.prevPan = pan;
      this.tilt.pos = this.prevTilt = tilt;
      this.pan.vel = this.tilt.vel = 0;
      this.panRamp.reset(pan);
      this.tiltRamp.reset(tilt);
      return;
    }
    const k = Math.min(1, Math.max(0.02, Number.isFinite(speed) ? speed : 1));
    const accel = this.limits.accelDegS2 * Math.sqrt(k);
    const panSpeed = this.limits.panSpeedDegS * k;
    const tiltSpeed = this.limits.tiltSpeedDegS * k;
    const frame = Math.min(1, Math.max(0, Number.isFinite(dt) ? dt : 0));
    const l = this.panRamp.next(pan, panStep, frame);
    const u = this.tiltRamp.next(tilt, tiltStep, frame);
    const steps = Math.max(1, Math.ceil(frame / SUB_STEP_S - 1e-9));
    const h = frame / steps;
    for (let i = 1; i <= steps; i++) {
      const last = i === steps;
      const share = i / steps;
      const panGoal = last ? l : this.prevPan + (l - this.prevPan) * share;
      const tiltGoal = last ? u : this.prevTilt + (u - this.prevTilt) * share;
      stepAxis(this.pan, panGoal, panSpeed, accel, h, last);
      stepAxis(this.tilt, tiltGoal, tiltSpeed, accel, h, last);
    }
    this.prevPan = l;
    this.prevTilt = u;
  }

  // Whether either axis is still travelling.
  get moving(): boolean {
    return this.pan.vel !== 0 || this.tilt.vel !== 0;
  }
}
