// The scene player: shows one scene on the stage, laid over the live DMX each fixture
// receives, with its fades previewed and its movements running. The stage asks it for a
// fixture's values every frame; everything but copying bytes is worked out in `show`.
import { MovementCursor, placeMovement, type Invert, type PanTilt } from "../../library/aim";
import { mapSlots, type AttributeState, type CompiledMode } from "../../library/compile";
import { lightsPlayed } from "../../show/linkedGroups";
import { axisSteps, fillLiveBytes, panTiltAxes, readAxisSteps, writeAxisSteps, type Axes } from "./axes";
import type { ChannelTables } from "../../show/sceneLooks/channelTable";
import { FadePreview, fadePreviewLength, placeFadeShare } from "./fades";
import {
  ClockReading, Listeners, flashIsDark, pageClock, pageTimers, resolveFixture,
  type FixtureSource, type LightRef, type PlayerDeps, type StageFixture, type Timers,
} from "./playerDeps";
import type { DmxSource } from "./axes";
import type { Movement, Scene } from "../../show/sceneRecords/records";
import { flashedChannels, homeChannels, sceneChannelValues, scaledChannels, type Look } from "../../show/sceneLooks/sceneChannels";

interface Held {
  offsets: Int32Array;
  values: Uint8Array;
  scaled: Int32Array;
  scale: number;
  flashed: Int32Array;
  home: number[];
  base: Uint8Array;
  buffer: Uint8Array;
  movement: Movement | null;
  axes: Axes[];
  axisMix: Float64Array;
  center: PanTilt | null;
  invert: Invert | null;
}

/** Empty text without a scene; else the scene's id and each light's movement. */
export function movementKey(scene: Scene | null | undefined): string {
  if (!scene) return "";
  let key = scene.id;
  for (const l of scene.lights) {
    const m = l.movement;
    key += "|" + (m ? [l.fixtureId, m.shape, m.size, m.speed].join(":") : "");
  }
  return key;
}

export class ScenePlayer {
  readonly clock: () => number;
  private readonly library: FixtureSource;
  private readonly store: DmxSource;
  private readonly timers: Timers;
  private readonly listeners = new Listeners();
  private held = new Map<string, Held>();
  private started = 0;
  private startedKey = "";
  private readonly cursor = new MovementCursor();
  private readonly reading = new ClockReading();
  private fade: FadePreview | null = null;
  private fadeEnd: unknown = null;
  /** Counts `show` calls. */
  version = 0;

  constructor(deps: PlayerDeps) {
    this.library = deps.library;
    this.store = deps.store;
    this.clock = deps.clock ?? pageClock;
    this.timers = deps.timers ?? pageTimers;
  }

  /** Shows the scene on the fixtures (nothing without a scene); aims and tables are keyed by the light's fixture id. */
  show(
    scene: Scene | null,
    fixtures: readonly StageFixture[],
    aims: ReadonlyMap<string, PanTilt> = new Map(),
    tables: ChannelTables = new Map(),
  ): void {
    this.held = new Map();
    if (scene) {
      const key = movementKey(scene);
      if (key !== this.startedKey) {
        this.started = this.clock();
        this.startedKey = key;
      }
      const played = lightsPlayed(scene.lights, fixtures, this.library);
      for (const fixture of fixtures) {
        const light = played.get(fixture.id);
        const resolved = light ? resolveFixture(this.library, fixture) : null;
        if (!light || !resolved) continue;
        const aimed = light.point !== null || light.position !== null;
        const aim = aimed ? (aims.get(light.fixtureId) ?? null) : null;
        const table = tables.get(light.fixtureId) ?? null;
        const look: Look = { intensity: light.intensity, color: light.color, strobe: light.strobe, aim, attributes: light.attributes };
        const values = sceneChannelValues(resolved.profile, resolved.mode, look, table);
        const axes = panTiltAxes(resolved.mode);
        const footprint = resolved.mode.footprint;
        this.held.set(fixture.id, {
          offsets: Int32Array.from(values.keys()),
          values: Uint8Array.from(values.values()),
          scaled: Int32Array.from(scaledChannels(resolved.mode, look, table)),
          scale: light.intensity ?? 1,
          flashed: Int32Array.from(flashedChannels(resolved.profile, resolved.mode, look, table)),
          home: homeChannels(resolved.mode),
          base: new Uint8Array(footprint),
          buffer: new Uint8Array(footprint),
          movement: light.movement ? { ...light.movement } : null,
          axes,
          axisMix: new Float64Array(axes.length * 2),
          center: aim ? { pan: aim.pan, tilt: aim.tilt } : null,
          invert: table?.invert ?? null,
        });
      }
    }
    this.version++;
    this.changed();
  }

  playFade(fadeIn: number, fadeOut: number): void {
    if (this.fadeEnd !== null) this.timers.clearTimeout(this.fadeEnd);
    this.fade = new FadePreview(this.clock(), fadeIn, fadeOut);
    this.fadeEnd = this.timers.setTimeout(() => this.stopFade(), fadePreviewLength(fadeIn, fadeOut) * 1000);
    this.changed();
  }

  stopFade(): void {
    if (this.fadeEnd !== null) this.timers.clearTimeout(this.fadeEnd);
    this.fadeEnd = null;
    if (!this.fade) return;
    this.fade = null;
    this.changed();
  }

  fading(): boolean {
    return this.fade !== null;
  }

  /** The scene's share of the picture: 1 without a fade preview. */
  mix(): number {
    if (!this.fade) return 1;
    this.reading.ms = this.clock();
    return this.placeShare(this.fade) ? this.fade.share : 1;
  }

  /** Whether the fade preview still runs at the reading, its share placed. */
  private placeShare(fade: FadePreview): boolean {
    fade.seconds = (this.reading.ms - fade.startMs) / 1000;
    return placeFadeShare(fade);
  }

  has(fixtureId: string): boolean {
    return this.held.has(fixtureId);
  }

  /** Whether any fixture is held (a stage can skip quiet frames only while none is). */
  active(): boolean {
    return this.held.size > 0;
  }

  /** The fixture's values for this frame, or null when the scene does not hold it. */
  read(fixture: LightRef, mode: CompiledMode, previous?: AttributeState): AttributeState | null {
    const entry = this.held.get(fixture.id);
    if (!entry || entry.buffer.length !== mode.footprint) return null;
    return this.readHeld(entry, fixture, mode, previous);
  }

  // Apart from `read`, which every light leaves at once while no scene shows: V8 rates a
  // call by how often the body around it is entered, and keeps rare calls out of line,
  // where a fraction passed or returned would be boxed (see `ClockReading`).
  private readHeld(entry: Held, fixture: LightRef, mode: CompiledMode, previous?: AttributeState): AttributeState {
    this.reading.ms = this.clock();
    const { base, buffer } = entry;
    fillLiveBytes(base, this.store, fixture.universe, fixture.address, entry.home);
    buffer.set(base);
    for (let i = 0; i < entry.scaled.length; i++) buffer[entry.scaled[i]] = Math.round(buffer[entry.scaled[i]] * entry.scale);
    for (let i = 0; i < entry.offsets.length; i++) buffer[entry.offsets[i]] = entry.values[i];
    if (entry.flashed.length > 0 && flashIsDark(this.reading)) for (let i = 0; i < entry.flashed.length; i++) buffer[entry.flashed[i]] = 0;
    if (entry.movement && entry.axes.length > 0) {
      this.cursor.seconds = (this.reading.ms - this.started) / 1000;
      placeMovement(entry.movement, this.cursor, entry.invert);
      moveAxes(buffer, entry.axes, entry.center, this.cursor);
    }
    const fade = this.fade;
    if (fade && this.placeShare(fade) && fade.share < 1) blend(entry, fade);
    return mapSlots(mode, buffer, 1, previous);
  }

  subscribe(listener: () => void): () => void {
    return this.listeners.subscribe(listener);
  }

  changed(): void {
    this.listeners.notify();
  }
}

/** Each axis at its centre (else where it stands in the buffer) plus the movement's offset. */
export function moveAxes(buffer: Uint8Array, axes: readonly Axes[], center: PanTilt | null, offset: PanTilt): void {
  for (let i = 0; i < axes.length; i++) {
    const a = axes[i];
    if (a.pan >= 0) {
      const steps = axisSteps(a.panFine);
      const at = center && Number.isFinite(center.pan) ? center.pan : readAxisSteps(buffer, a.pan, a.panFine) / steps;
      writeAxisSteps(buffer, a.pan, a.panFine, Math.round((at + offset.pan) * steps) | 0);
    }
    if (a.tilt >= 0) {
      const steps = axisSteps(a.tiltFine);
      const at = center && Number.isFinite(center.tilt) ? center.tilt : readAxisSteps(buffer, a.tilt, a.tiltFine) / steps;
      writeAxisSteps(buffer, a.tilt, a.tiltFine, Math.round((at + offset.tilt) * steps) | 0);
    }
  }
}

/** Every channel the fade's share of the way from live to the scene; a 16-bit pan or tilt fades as one value. */
function blend(entry: Held, fade: FadePreview): void {
  const { base, buffer, axes, axisMix } = entry;
  const m = fade.share;
  for (let i = 0; i < axes.length; i++) {
    const a = axes[i];
    axisMix[2 * i] = a.pan >= 0 && a.panFine >= 0 ? mixedAxis(base, buffer, a.pan, a.panFine, fade) : NaN;
    axisMix[2 * i + 1] = a.tilt >= 0 && a.tiltFine >= 0 ? mixedAxis(base, buffer, a.tilt, a.tiltFine, fade) : NaN;
  }
  for (let k = 0; k < buffer.length; k++) buffer[k] = Math.round(base[k] + (buffer[k] - base[k]) * m);
  for (let i = 0; i < axes.length; i++) {
    const a = axes[i];
    if (!Number.isNaN(axisMix[2 * i])) writeAxisSteps(buffer, a.pan, a.panFine, axisMix[2 * i]);
    if (!Number.isNaN(axisMix[2 * i + 1])) writeAxisSteps(buffer, a.tilt, a.tiltFine, axisMix[2 * i + 1]);
  }
}

/** A 16-bit axis the fade's share of the way from live to the scene, in whole steps. */
function mixedAxis(base: Uint8Array, buffer: Uint8Array, coarse: number, fine: number, fade: FadePreview): number {
  const from = readAxisSteps(base, coarse, fine) / 65535;
  return Math.round((from + (readAxisSteps(buffer, coarse, fine) / 65535 - from) * fade.share) * 65535) | 0;
}
