import type * as THREE from "three";
import type { ShowFixture } from "../show/showDocument";
import type { DrawnState, FixtureProfile, CompiledMode } from "../library/fixtureModel";
import type { PanTilt } from "../library/aim";
import type { AirGlow } from "./beams/airGlow";
import type { RoomRays } from "./room/rayCast";
import type { PartBatches } from "./partBatches";
import type { RoomLights } from "./lights/roomLights";

// The object that draws one show fixture from its drawn state. The stage view makes one per
// fixture through a factory (visuals/createFixtureVisual.ts picks the kind's visual).

export interface FrameContext {
  haze: number;
  dt: number;
  now: number;
  camera: THREE.PerspectiveCamera;
}

export interface VisualContext {
  air: AirGlow | null;
  // A group in world coordinates for parts placed in world space (volumetric beams, halos, dots).
  world: THREE.Group;
  rays: RoomRays;
  // Shared parts drawn in one call for all fixtures (bodies, lenses, cells).
  parts: PartBatches;
  // The pool of lights that light the room; a visual asks it for its lamps.
  lights: RoomLights;
}

export interface FixtureVisual {
  readonly root: THREE.Object3D;
  // The meshes picking and boxes use; each carries the show fixture's id (userData.fixtureId).
  readonly pickables: readonly THREE.Object3D[];
  configure(fixture: ShowFixture): void;
  update(state: DrawnState, ctx: FrameContext): void;
  // Whether the last update changed anything it draws (a level, a colour, an aim, a beam);
  // while any visual does, the stage keeps drawing every frame. A visual without it counts
  // as always changing.
  changed?(): boolean;
  // A hidden fixture shows nothing and casts no light.
  setHidden(hidden: boolean): void;
  // Uplights: inside a glowing totem the light and beam go dark (the totem glows instead).
  setEnclosed?(enclosed: boolean): void;
  // The world point `distance` metres out along the (main) beam.
  beamPoint?(distance: number, out: THREE.Vector3): THREE.Vector3;
  // Moving heads: aiming.
  aimAt?(point: THREE.Vector3): PanTilt | null;
  beamToward?(aim: PanTilt, origin: THREE.Vector3, direction: THREE.Vector3): void;
  readonly beamDeg?: number;
  readonly panSense?: number;
  dispose(): void;
}

export type FixtureVisualFactory = (
  id: string,
  profile: FixtureProfile,
  mode: CompiledMode,
  ctx: VisualContext,
) => FixtureVisual;
