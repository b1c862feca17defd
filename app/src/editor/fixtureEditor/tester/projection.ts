// What a light under test projects, drawn on a round canvas: its gobo wheels, gobo rotation
// and prism moving as the stage moves them, tinted by the beam's colour and level and
// softened by its focus. One `Projection` per canvas; `draw` once a frame.
import { linearToCss, type Rgb } from "../../../library/colour";
import { mapSlots, type AttributeState, type CompiledMode } from "../../../library/compile";
import { decodeFixture, type MovingHeadState } from "../../../library/decoder";
import { composeGobo, goboKey, makeCanvas, type GoboState, type PictureCanvas } from "../../../library/pictures/goboCanvas";
import type { FixtureProfile } from "../../../library/profile";
import { WheelState, advanceRotations, advanceWheels, colorWheelColor, goboStateOf } from "../../../render/motion/wheelState";
import { prismOf } from "../../../render/visuals/shared";

/** The longest time step one frame may advance the wheels by, in seconds. */
export const PROJECTION_STEP_CAP_S = 0.25;
const BLUR_PX = 8;
const PROJECTION_ATTRS = new Set(["gobo", "rotatingGobo", "prism"]);

/** Whether a light gets a projection preview: no units, and a head with a gobo, rotating gobo or prism channel. */
export function hasProjection(profile: FixtureProfile, mode: CompiledMode): boolean {
  if ((profile.units?.length ?? 0) > 0 || mode.units.length > 0) return false;
  return mode.slots.some((s) => s.part === "head" && PROJECTION_ATTRS.has(s.attr));
}

// A light that the decoder doesn't draw as a spot is read as one here, so its gobo and prism
// channels still decode (one copy per profile, so the decoder's caches keep working).
const asSpot = new WeakMap<FixtureProfile, FixtureProfile>();
function spotOf(profile: FixtureProfile): FixtureProfile {
  if (profile.category === "moving-head-spot") return profile;
  let spot = asSpot.get(profile);
  if (!spot) asSpot.set(profile, (spot = { ...profile, category: "moving-head-spot" }));
  return spot;
}

export class Projection {
  private readonly wheels = new WheelState();
  private readonly gobo = {} as GoboState;
  private readonly facets: number;
  private readonly prismDeg: number;
  private readonly profile: FixtureProfile;
  private readonly beam: PictureCanvas;
  private readonly light: PictureCanvas;
  private readonly tint: Rgb = [1, 1, 1];
  private state: AttributeState | undefined;
  private key = "";

  constructor(
    profile: FixtureProfile,
    private readonly mode: CompiledMode,
    private readonly size: number,
  ) {
    this.profile = spotOf(profile);
    const prism = prismOf(profile);
    this.facets = prism.facets;
    this.prismDeg = prism.deg;
    this.beam = makeCanvas(size);
    this.light = makeCanvas(size);
  }

  /** Advances the wheels by `dt` seconds (at most a quarter second) and draws the light's values. */
  draw(ctx: CanvasRenderingContext2D, values: ArrayLike<number> | undefined, nowMs: number, dt: number): void {
    const step = Math.min(PROJECTION_STEP_CAP_S, Math.max(0, dt));
    this.state = mapSlots(this.mode, values ?? [], 1, this.state);
    const drawn = decodeFixture(this.profile, this.mode, this.state, nowMs, 1, step * 1000) as MovingHeadState;
    advanceRotations(this.wheels, drawn, step);
    advanceWheels(this.wheels, drawn, this.profile, step);
    goboStateOf(this.wheels, drawn, this.profile, this.facets, this.prismDeg, nowMs, this.gobo);
    const key = goboKey(this.gobo);
    if (key !== this.key) {
      this.key = key;
      composeGobo(this.gobo, this.beam, this.light);
    }
    const level = Number.isFinite(drawn.level) ? Math.min(1, Math.max(0, drawn.level)) : 0;
    const tint = colorWheelColor(this.profile.wheels?.colorWheel, this.wheels.colorWheel, this.tint);
    tint[0] *= level;
    tint[1] *= level;
    tint[2] *= level;
    const blur = Number.isFinite(drawn.blur) ? Math.max(0, drawn.blur) : 0;
    const size = this.size;
    ctx.save();
    ctx.globalCompositeOperation = "source-over";
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, size, size);
    ctx.beginPath();
    ctx.arc(size / 2, size / 2, size / 2, 0, 2 * Math.PI);
    ctx.clip();
    ctx.filter = blur > 0 ? `blur(${(BLUR_PX * blur * size) / PROJECTION_CSS_PX}px)` : "none";
    ctx.drawImage(this.light, 0, 0, size, size);
    ctx.filter = "none";
    ctx.globalCompositeOperation = "multiply";
    ctx.fillStyle = linearToCss(tint);
    ctx.fillRect(0, 0, size, size);
    ctx.restore();
  }
}

/** The preview's size on the page, in CSS pixels. */
export const PROJECTION_CSS_PX = 150;

/** The canvas's own size: the page size at the screen's pixel ratio, at most twice. */
export const projectionPixels = (pixelRatio: number): number =>
  Math.round(PROJECTION_CSS_PX * Math.min(2, Math.max(1, Number.isFinite(pixelRatio) ? pixelRatio : 1)));
