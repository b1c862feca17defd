// An autoloop in SoundSwitch's terms for one venue: the effect engine's timelines laid
// out as one track per venue node, the shared cues on the Main track, the cues every
// child of a group shares lifted to the group, and stage points gathered into aims that
// the send creates as new Positions.
import type { FixtureLibrary } from "../../library/library";
import { isMovingHead } from "../../show/linkedGroups";
import { effectTimelines } from "../effects/effectTimelines";
import { fingerprintText } from "./fingerprint";
import type { StageFixture } from "../project/fixtureSource";
import { AIM_COLOR, aimName, headAim, integerHeads, round, type AimedHead } from "./headAim";
import { mainTrack, type ColorSpan, type MainCues, type MovementSpan, type StrobeSpan, type VotingLight } from "../effects/mainTrack";
import type { Autoloop, Point } from "../../show/sceneRecords/records";
import { timelineProblem } from "../effects/timelineProblems";
import { stepAt, type IntensityBlock, type PositionBlock } from "../effects/timelines";
import {
  holdsPosition, lightCategories, lightsForAll, pairAll, positionHolds,
  type LightsCache, type PairedFixture, type Profiles,
} from "../project/venuePairing";
import type { CellId, Venue, VenueLight, VenuePosition } from "../venue/venueTypes";

export type PositionCueToSend = { time: number; position: string } | { time: number; aim: number };
export interface PositionSpan {
  start: number;
  end: number;
  cues: PositionCueToSend[];
}

export interface AutoloopTrack {
  node: number;
  intensity: IntensityBlock[];
  colors: ColorSpan[];
  strobes: StrobeSpan[];
  positions: PositionSpan[];
  movements: MovementSpan[];
}

export interface AutoloopAim {
  name: string;
  color: [number, number, number];
  heads: AimedHead[];
}

export interface AutoloopToSend {
  venue: string;
  slot: number;
  name: string;
  bars: number;
  tracks: AutoloopTrack[];
  main: MainCues;
  aims: AutoloopAim[];
  fingerprint?: string;
}

export interface AutoloopBuild {
  request: AutoloopToSend;
  notAimed: StageFixture[];
  fingerprint: string;
  /** No track and an empty Main track. */
  nothing: boolean;
  /** The first finding of the timeline check, with the step it falls in. */
  problem: { step: number | null; what: string } | null;
}

/** The stage's aiming for one head at a point (the aim resolver registry's lookup). */
export type AimLookup = (fixtureId: string, point: Point) => { pan: number; tilt: number } | null | undefined;

/** A position cue before aims are numbered: a Position, or the step whose aim it takes. */
type Resolved = { time: number; position: string } | { time: number; step: number };

interface LightCues extends VotingLight {
  light: VenueLight;
  panTilt: CellId | null;
  positions: { start: number; end: number; cues: Resolved[] }[];
}

const KINDS = ["intensity", "colors", "strobes", "positions", "movements"] as const;
type Kind = (typeof KINDS)[number];

const clamp01 = (v: number): number => Math.min(1, Math.max(0, v));
const percent = (v: number): number => round(v * 100 * 1e6) / 1e6;

const emptyCues = (light: VenueLight, panTilt: CellId | null, head: boolean): LightCues =>
  ({ light, panTilt, head, intensity: [], colors: [], strobes: [], positions: [], movements: [] });

const emptyTrack = (node: number): AutoloopTrack => ({ node, intensity: [], colors: [], strobes: [], positions: [], movements: [] });

const hasCues = (t: { [K in Kind]: readonly unknown[] }): boolean => KINDS.some((k) => t[k].length > 0);

export function buildAutoloop(
  autoloop: Autoloop,
  fixtures: readonly StageFixture[],
  venue: Venue,
  profiles: Profiles,
  positions: readonly VenuePosition[] | null,
  aimLookup: AimLookup,
  library: FixtureLibrary,
  candidates?: LightsCache,
): AutoloopBuild {
  const cache = candidates ?? lightsForAll(fixtures, venue, profiles, library);
  const pairing = pairAll(fixtures, venue, profiles, library, cache);
  const holds = positionHolds(fixtures, venue, profiles, positions, library, cache);
  const categories = lightCategories(fixtures, venue, profiles, library, cache);
  const timelines = effectTimelines(autoloop, fixtures, categories, holds, library);
  const byFixture = new Map(timelines.lights.map((t) => [t.fixtureId, t]));
  const unaimed = new Set(timelines.unaimed);

  const notAimed = new Set<StageFixture>();
  const stepHeads = new Map<number, AimedHead[]>();
  const taken = new Set<VenueLight>();
  const lights: LightCues[] = [];

  const resolveCues = (paired: PairedFixture, cell: CellId, blocks: readonly PositionBlock[]): LightCues["positions"] => {
    const out: LightCues["positions"] = [];
    for (const block of blocks) {
      const cues: Resolved[] = [];
      for (const cue of block.cues) {
        const target = cue.target;
        if ("position" in target) {
          if (holdsPosition(positions, venue.id, target.position.id, cell.node)) cues.push({ time: cue.time, position: target.position.id });
          else notAimed.add(paired.fixture);
          continue;
        }
        const aim = headAim(paired.fixture, paired.light, aimLookup(paired.fixture.id, target.point), library);
        const step = stepAt(timelines, cue.time);
        if (!aim || !step) {
          notAimed.add(paired.fixture);
          continue;
        }
        const heads = stepHeads.get(step.index) ?? [];
        if (!heads.some((h) => h.node === cell.node)) heads.push({ cell: cell.cell, node: cell.node, ...aim });
        stepHeads.set(step.index, heads);
        cues.push({ time: cue.time, step: step.index });
      }
      if (cues.length > 0) out.push({ start: block.start, end: block.end, cues });
    }
    return out;
  };

  for (const paired of pairing.paired) {
    const timeline = byFixture.get(paired.fixture.id);
    if (!timeline || taken.has(paired.light)) continue;
    taken.add(paired.light);
    if (unaimed.has(paired.fixture.id)) notAimed.add(paired.fixture);
    const cues = emptyCues(paired.light, paired.panTilt, isMovingHead(library, paired.fixture));
    cues.intensity = timeline.intensity.map((b) => ({ start: b.start, end: b.end, points: b.points.map((p) => ({ time: p.time, level: clamp01(p.level) })) }));
    cues.colors = timeline.colors.map((c) => ({ start: c.start, end: c.end, from: [...c.from], to: [...c.to] }));
    cues.strobes = timeline.strobes.map((s) => ({ start: s.start, end: s.end, from: percent(s.from), to: percent(s.to) }));
    lights.push(cues);
    if (timeline.positions.length === 0 && timeline.movements.length === 0) continue;
    if (!paired.panTilt) {
      notAimed.add(paired.fixture);
      continue;
    }
    cues.movements = timeline.movements.map((m) => ({
      start: m.start, end: m.end, shape: m.shape, sizeFrom: m.sizeFrom, sizeTo: m.sizeTo, speed: [m.speed, m.speed], reverse: m.reverse,
    }));
    cues.positions = resolveCues(paired, paired.panTilt, timeline.positions);
  }

  // Unlit lights vote too, so the Main track never lights them: they get dark fillers.
  if (lights.some(hasCues)) {
    for (const paired of pairing.paired) {
      if (byFixture.has(paired.fixture.id) || taken.has(paired.light)) continue;
      taken.add(paired.light);
      lights.push(emptyCues(paired.light, paired.panTilt, isMovingHead(library, paired.fixture)));
    }
  }

  const main = mainTrack(lights, timelines.played, timelines.end);
  const aims = gatherAims(stepHeads, autoloop.name);
  const tracks = new Map<number, AutoloopTrack>();
  const trackOf = (node: number): AutoloopTrack => {
    let track = tracks.get(node);
    if (!track) tracks.set(node, (track = emptyTrack(node)));
    return track;
  };
  for (const l of lights) {
    for (const { node } of l.light.cellIds) {
      const track = trackOf(node);
      track.intensity.push(...l.intensity);
      track.colors.push(...l.colors);
      track.strobes.push(...l.strobes);
    }
    if (!l.panTilt || (l.movements.length === 0 && l.positions.length === 0)) continue;
    const track = trackOf(l.panTilt.node);
    track.movements.push(...l.movements);
    for (const block of l.positions) {
      const cues = block.cues.map((c): PositionCueToSend => ("step" in c ? { time: c.time, aim: aims.indexOfStep.get(c.step)! } : c));
      track.positions.push({ start: block.start, end: block.end, cues });
    }
  }
  liftToGroups(venue, tracks);

  const sent = [...tracks.values()].filter(hasCues).sort((a, b) => a.node - b.node);
  const request: AutoloopToSend = { venue: venue.id, slot: 0, name: autoloop.name, bars: autoloop.bars, tracks: sent, main, aims: aims.list };
  const hashed = {
    venue: request.venue, name: request.name, bars: request.bars, tracks: request.tracks, main: request.main,
    aims: request.aims.map((a) => ({ ...a, heads: integerHeads(a.heads) })),
  };
  const mainEmpty = main.intensity.length === 0 && main.colors.length === 0 && main.strobes.length === 0 && main.movements.length === 0;
  return {
    request,
    notAimed: [...notAimed],
    fingerprint: fingerprintText(JSON.stringify(hashed)),
    nothing: sent.length === 0 && mainEmpty,
    problem: timelineProblem(timelines) ?? null,
  };
}

/** One aim per step that gathered heads; steps whose heads agree in whole DMX values share the first one's. */
function gatherAims(stepHeads: ReadonlyMap<number, AimedHead[]>, loopName: string): { list: AutoloopAim[]; indexOfStep: Map<number, number> } {
  const list: AutoloopAim[] = [];
  const indexOfStep = new Map<number, number>();
  const byKey = new Map<string, number>();
  for (const index of [...stepHeads.keys()].sort((a, b) => a - b)) {
    const heads = [...stepHeads.get(index)!].sort((a, b) => a.node - b.node);
    const key = JSON.stringify(integerHeads(heads));
    let at = byKey.get(key);
    if (at === undefined) {
      at = list.length;
      list.push({ name: aimName(`${loopName} · ${index + 1}`), color: [...AIM_COLOR], heads });
      byKey.set(key, at);
    }
    indexOfStep.set(index, at);
  }
  return { list, indexOfStep };
}

/**
 * Lists every child of an inner node shares move up to it, children before parents. A
 * list the inner node already holds itself is never overwritten.
 */
function liftToGroups(venue: Venue, tracks: Map<number, AutoloopTrack>): void {
  for (const branch of [...venue.branches].reverse()) {
    const children = branch.children.map((node) => tracks.get(node));
    if (children.length === 0 || children.some((t) => t === undefined)) continue;
    const kids = children as AutoloopTrack[];
    for (const kind of KINDS) {
      const first = JSON.stringify(kids[0][kind]);
      if (kids.some((t) => t[kind].length === 0 || JSON.stringify(t[kind]) !== first)) continue;
      const own = tracks.get(branch.node);
      if (own && own[kind].length > 0) continue;
      const target = own ?? emptyTrack(branch.node);
      tracks.set(branch.node, target);
      (target[kind] as unknown[]) = [...kids[0][kind]];
      for (const t of kids) (t[kind] as unknown[]) = [];
    }
  }
}
