// The autoloop player: previews an autoloop on the stage at 128 beats a minute, from
// keyframes compiled out of the effect engine's timelines, laid over the live DMX each
// fixture receives. A selected step loops its own span, or, paused or never played,
// shows as its static look through an inner scene player.
import { MovementCursor, placeMovement, type Movement, type PanTilt } from "../../library/aim";
import { mapSlots, type AttributeState, type CompiledMode } from "../../library/compile";
import { leadersOf, linkedGroups } from "../../show/linkedGroups";
import { stepAsScene, type Played } from "../effects/autoloopOps";
import { fillLiveBytes, type DmxSource } from "./axes";
import type { ChannelTables } from "../../show/sceneLooks/channelTable";
import { ValueCache, compileLight, type AimOf, type Keyframes } from "./compileLight";
import { effectTimelines, type PositionHolds } from "../effects/effectTimelines";
import type { LightCategories } from "../../show/sceneRecords/lightCategories";
import { ClockReading, Listeners, flashIsDark, pageClock, resolveFixture, type FixtureSource, type LightRef, type PlayerDeps, type StageFixture } from "./playerDeps";
import type { Autoloop } from "../../show/sceneRecords/records";
import { ScenePlayer, moveAxes } from "./scenePlayer";
import { TICKS_PER_BEAT } from "../effects/timelines";
import { PREVIEW_BPM, TransportClock } from "./transportClock";

export interface AutoloopShowOptions {
  aimOf?: AimOf | null;
  soundSwitch?: ChannelTables;
  categories?: LightCategories;
  positions?: PositionHolds | null;
  /** The selected step's id. */
  step?: string | null;
}

export class AutoloopPlayer {
  readonly clock: () => number;
  private readonly library: FixtureSource;
  private readonly store: DmxSource;
  private readonly listeners = new Listeners();
  private held = new Map<string, Keyframes>();
  private stepId: string | null = null;
  private span: Played | null = null;
  private shownId: string | null = null;
  private loopBeats = 0;
  private played: Played[] = [];
  private readonly loopClock = new TransportClock();
  private readonly stepClock = new TransportClock();
  private readonly movement: Movement = { shape: 0, size: 0, speed: 0 };
  private readonly cursor = new MovementCursor();
  private readonly reading = new ClockReading();
  // Where the preview stands at the reading, in beats and loop ticks: fields, so that no
  // call carries them (see `ClockReading`).
  private at = 0;
  private tick = 0;
  private readonly center: PanTilt = { pan: NaN, tilt: NaN };
  private readonly stepPreview: ScenePlayer;
  /** Counts changes. */
  version = 0;

  constructor(deps: PlayerDeps) {
    this.library = deps.library;
    this.store = deps.store;
    this.clock = deps.clock ?? pageClock;
    this.stepPreview = new ScenePlayer({ ...deps, clock: this.clock });
  }

  show(autoloop: Autoloop | null, fixtures: readonly StageFixture[], options: AutoloopShowOptions = {}): void {
    const now = this.clock();
    this.held = new Map();
    if (autoloop && autoloop.id !== this.shownId) this.loopClock.restart(now);
    this.shownId = autoloop?.id ?? null;
    if (!autoloop) {
      this.loopBeats = 0;
      this.played = [];
      this.span = null;
      this.stepId = null;
      this.stepPreview.show(null, []);
      this.changed();
      return;
    }
    const tables = options.soundSwitch ?? new Map();
    const timelines = effectTimelines(autoloop, fixtures, options.categories ?? new Map(), options.positions, this.library);
    this.loopBeats = timelines.end / TICKS_PER_BEAT;
    this.played = timelines.played.map((p) => ({ index: p.index, start: p.start / TICKS_PER_BEAT, end: p.end / TICKS_PER_BEAT }));

    const byId = new Map(fixtures.map((f) => [f.id, f]));
    const leaders = leadersOf(linkedGroups(this.library, fixtures));
    const cache = new ValueCache();
    for (const timeline of timelines.lights) {
      const fixture = byId.get(timeline.fixtureId);
      const resolved = fixture && !leaders.has(fixture.id) ? resolveFixture(this.library, fixture) : null;
      if (!resolved) continue;
      const keyframes = compileLight({
        timeline, ...resolved, loopEnd: timelines.end, aimOf: options.aimOf ?? null, table: tables.get(timeline.fixtureId) ?? null, cache,
      });
      if (keyframes) this.held.set(timeline.fixtureId, keyframes);
    }
    for (const [follower, leader] of leaders) {
      const keyframes = this.held.get(leader);
      if (keyframes) this.held.set(follower, keyframes);
    }

    const stepIndex = options.step ? autoloop.steps.findIndex((s) => s.id === options.step) : -1;
    const step = stepIndex >= 0 ? autoloop.steps[stepIndex] : null;
    this.span = step ? (this.played.find((p) => p.index === stepIndex) ?? null) : null;
    if ((step?.id ?? null) !== this.stepId) this.stepClock.restart(now);
    this.stepId = step?.id ?? null;
    if (step) {
      const aims = new Map<string, PanTilt>();
      for (const light of step.lights) {
        const target = light.point ? { point: light.point } : light.position ? { position: light.position } : null;
        const aim = target && options.aimOf ? options.aimOf(light.fixtureId, target) : null;
        if (aim) aims.set(light.fixtureId, aim);
      }
      this.stepPreview.show(stepAsScene(step), fixtures, aims, tables);
    } else {
      this.stepPreview.show(null, []);
    }
    this.changed();
  }

  shown(): string | null {
    return this.shownId;
  }

  holdingStep(): boolean {
    return this.stepId !== null && (this.span === null || !this.stepClock.running);
  }

  stepSpan(): Played | null {
    return this.span;
  }

  transport(): TransportClock {
    return this.stepId !== null && this.span !== null ? this.stepClock : this.loopClock;
  }

  playing(): boolean {
    return this.transport().running;
  }

  play(): void {
    if (this.transport().play(this.clock())) this.changed();
  }

  pause(): void {
    if (this.transport().pause(this.clock())) this.changed();
  }

  /** Places the transport at a loop beat (inside the selected step's span when it has one). */
  seek(beats: number): void {
    const now = this.clock();
    const span = this.stepId !== null ? this.span : null;
    if (span) this.stepClock.place(Math.max(0, Math.min(beats, span.end) - span.start), now);
    else this.loopClock.place(Math.max(0, beats), now);
    this.changed();
  }

  ran(clock: TransportClock): number {
    return clock.ran(this.clock());
  }

  /** Where the preview stands, in loop beats. */
  position(): number {
    this.reading.ms = this.clock();
    this.placeAt();
    return this.at;
  }

  private placeAt(): void {
    const now = this.reading.ms;
    const span = this.stepId !== null ? this.span : null;
    if (this.loopBeats <= 0) this.at = 0;
    else if (span) this.at = span.start + mod(this.stepClock.ran(now), span.end - span.start);
    else this.at = mod(this.loopClock.ran(now), this.loopBeats);
    this.tick = this.at * TICKS_PER_BEAT;
  }

  beats(): number {
    return this.loopBeats;
  }

  playingStep(): Played | null {
    const at = this.position();
    return this.played.find((p) => p.end > at) ?? null;
  }

  /** Whether an autoloop is shown (its values change every frame). */
  active(): boolean {
    return this.shownId !== null;
  }

  has(fixtureId: string): boolean {
    return this.holdingStep() ? this.stepPreview.has(fixtureId) : this.held.has(fixtureId);
  }

  read(fixture: LightRef, mode: CompiledMode, previous?: AttributeState): AttributeState | null {
    if (this.holdingStep()) return this.stepPreview.read(fixture, mode, previous);
    const kf = this.held.get(fixture.id);
    if (!kf || kf.buffer.length !== mode.footprint) return null;
    return this.readHeld(kf, fixture, mode, previous);
  }

  // Apart from `read` for the reason `ScenePlayer.readHeld` gives.
  private readHeld(kf: Keyframes, fixture: LightRef, mode: CompiledMode, previous?: AttributeState): AttributeState | null {
    this.reading.ms = this.clock();
    this.placeAt();
    const t = this.tick;
    const k = this.segment(kf.bounds);
    if (!kf.sets[k]) return null;
    const f = (t - kf.bounds[k]) / (kf.bounds[k + 1] - kf.bounds[k]);
    const buffer = kf.buffer;
    fillLiveBytes(buffer, this.store, fixture.universe, fixture.address, kf.home);
    const scale = kf.scaleFrom[k] + (kf.scaleTo[k] - kf.scaleFrom[k]) * f;
    for (let i = kf.scaledFirst[k]; i < kf.scaledFirst[k + 1]; i++) buffer[kf.scaled[i]] = Math.round(buffer[kf.scaled[i]] * scale);
    for (let i = kf.first[k]; i < kf.first[k + 1]; i++) buffer[kf.offsets[i]] = Math.round(kf.from[i] + (kf.to[i] - kf.from[i]) * f);
    if (kf.flashedFirst[k + 1] > kf.flashedFirst[k] && flashIsDark(this.reading)) {
      for (let i = kf.flashedFirst[k]; i < kf.flashedFirst[k + 1]; i++) buffer[kf.flashed[i]] = 0;
    }
    if (kf.shape[k] >= 0) this.move(kf, k);
    return mapSlots(mode, buffer, 1, previous);
  }

  /** The last segment whose start bound is at or before the tick. */
  private segment(bounds: Float64Array): number {
    const t = this.tick;
    let low = 0;
    let high = bounds.length - 2;
    while (low < high) {
      const mid = (low + high + 1) >> 1;
      if (bounds[mid] <= t) low = mid;
      else high = mid - 1;
    }
    return low;
  }

  private move(kf: Keyframes, k: number): void {
    const t = this.tick;
    const g = (t - kf.moveStart[k]) / (kf.moveEnd[k] - kf.moveStart[k]);
    this.movement.shape = kf.shape[k];
    this.movement.size = kf.sizeFrom[k] + (kf.sizeTo[k] - kf.sizeFrom[k]) * g;
    this.movement.speed = kf.speed[k];
    this.cursor.seconds = ((t - kf.moveStart[k]) / TICKS_PER_BEAT) * (60 / PREVIEW_BPM);
    placeMovement(this.movement, this.cursor, kf.invert);
    this.center.pan = kf.pan[k];
    this.center.tilt = kf.tilt[k];
    moveAxes(kf.buffer, kf.axes, this.center, this.cursor);
  }

  subscribe(listener: () => void): () => void {
    return this.listeners.subscribe(listener);
  }

  changed(): void {
    this.version++;
    this.listeners.notify();
  }
}

const mod = (x: number, n: number): number => (n > 0 ? ((x % n) + n) % n : 0);

