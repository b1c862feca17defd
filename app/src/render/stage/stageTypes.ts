import type * as THREE from "three";
import type { ShowFixture, ShowObject } from "../../show/showDocument";
import type { AttributeState, CompiledMode, FixtureModel, FixtureProfile } from "../../library/fixtureModel";
import type { FixtureVisual, FixtureVisualFactory } from "../fixtureVisual";
import type { TotemGlow } from "../objects/totemLinks";
import type { PerformanceHost } from "../director/stagePerformance";
import type { RoomRays, StopBox } from "../room/rayCast";
import type { SurfaceTextures } from "../textures/surfaceTextures";
import type { EditObjects } from "../editing/editCallbacks";
import type { SpaceDefinition } from "../../show/space";
import type { Rung } from "../qualityLadder";

// What a stage view is given, and what its parts (frame loop, pass chain, editor side) share.

export type StageQuality = "low" | "standard" | "max";

// The level a ladder settled at, kept from one start to the next by whoever gives it (the
// editor's stage keeps it in the page's storage), so that a start does not draw its first
// frames at rungs the last one found too slow.
export interface LadderMemory {
  // The level kept for this quality's ladder, or null.
  kept(quality: StageQuality, rungs: readonly Rung[]): KeptLevel | null;
  // A level the ladder judged its frames at and holds, and the rest and room its tries of the
  // rung above have come to (a rung found too slow is not tried again at once by the next start).
  settled(quality: StageQuality, rungs: readonly Rung[], kept: KeptLevel): void;
}

export interface KeptLevel {
  level: number;
  // In ms.
  restAbove: number;
  // Windows of frames with room before the rung above is stepped up to (missing: the first try's).
  roomAbove?: number;
}

export interface StageViewOptions {
  model: FixtureModel;
  quality?: string;
  active?: boolean;
  manual?: boolean;
  adaptive?: boolean;
  // The GL renderer that draws the page as the program's shell found it (WebKit masks the name
  // a page reads); null or absent when nobody said.
  rendererName?: string | null;
  visualFactory?: FixtureVisualFactory;
  textures?: SurfaceTextures;
  rays?: RoomRays;
  // Where a light's values come from (players, tester, live DMX), read each frame.
  readValues: (fixture: ShowFixture, mode: CompiledMode, reuse: AttributeState) => AttributeState;
  // Changes whenever readValues could answer differently; while it stays the same, frames
  // keep the values last read. Null (or no counter) reads every frame.
  valuesVersion?: () => number | null;
  // Whether a light's values could have changed since page time `since` (performance.now()),
  // when the counter moved: a light whose channels are quiet keeps the values last read.
  // Absent: every light is read again whenever the counter moves.
  valuesChangedSince?: (fixture: ShowFixture, mode: CompiledMode, since: number) => boolean;
  // The DMX the reveal and show mode listen to for musical hits, handed in as the light
  // values are (the view reads no page store of its own).
  dmx: PerformanceHost["dmx"];
  // The space the view starts in (else the generic stage).
  space?: SpaceDefinition;
  // Where the quality ladder starts, kept across starts (else at the top).
  ladderMemory?: LadderMemory;
}

// The object layer (furniture, structures) plugs in here: it draws the show's objects and
// tells ray casting which of them stop light.
export interface ObjectLayer {
  readonly group: THREE.Object3D;
  setObjects(objects: readonly ShowObject[]): void;
  stopBoxes(): StopBox[];
  boothFront(): number | null;
  // The scene object of one show object, for outlines and screen positions.
  objectRoot?(id: string): THREE.Object3D | null;
  // Covered totems, whose covers glow in the colour of the light inside.
  totemVisual?(id: string): TotemGlow | null;
  totemVisuals?(): TotemGlow[];
  boxOf?(id: string, box: THREE.Box3): boolean;
  // What picking, box selection and gizmo drags need (the stage's own layer has them all).
  pickables?(): THREE.Object3D[];
  idAt?(hit: THREE.Intersection): string | null;
  objectOf?(id: string): ShowObject | null;
  idByName?(name: string): string | null;
  readonly shown?: readonly ShowObject[];
  preview?(id: string, position: [number, number, number], turnDeg: number): void;
  dispose(): void;
}

export const editObjectsOf = (layer: ObjectLayer | null): EditObjects | null =>
  layer && layer.pickables && layer.idAt && layer.boxOf && layer.objectOf && layer.objectRoot && layer.idByName && layer.preview && layer.shown
    ? (layer as unknown as EditObjects)
    : null;

export interface FrameTimeSampler {
  sample(now: number, hidden: boolean): void;
}

export interface Entry {
  fixture: ShowFixture;
  def: FixtureProfile;
  mode: CompiledMode;
  visual: FixtureVisual;
  decoded: AttributeState;
  // The values version `decoded` was read at; null reads again on the next frame.
  readAt: number | null;
  // The page time just before `decoded` was read.
  readTime: number;
  key: string;
  // The totem whose cover this light lights, if any.
  glow?: TotemGlow | null;
}

