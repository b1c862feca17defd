import * as THREE from "three";
import { modelFromProfiles, type DrawnState } from "../../../../src/library/fixtureModel";
import { GENERIC_PROFILES } from "../../../../src/library/builtin";
import type { FixtureProfile } from "../../../../src/library/profile";
import type { ShowFixture } from "../../../../src/show/showDocument";
import { createFixtureVisual } from "../../../../src/render/visuals/createFixtureVisual";
import { PartBatches, type PartInstance, type PartLook } from "../../../../src/render/partBatches";
import { RoomLights } from "../../../../src/render/lights/roomLights";
import { RoomRays } from "../../../../src/render/room/rayCast";
import type { ConeBeam } from "../../../../src/render/beams/coneBeam";
import { BEAM_LAYER, washBeamsMerged } from "../../../../src/render/beams/beamMesh";
import type { FixtureVisual, VisualContext } from "../../../../src/render/fixtureVisual";

// One fixture visual built outside a stage, driven by DMX through the real decoder, and read
// back as counts: its beams, the room lights it asked for, its dots and lines. The stage's
// browser tests use it for what a visual draws without judging pixels.

export interface LabCase {
  // A profile, or the id of a built-in one.
  profile: FixtureProfile | string;
  // Laid over the profile's drawing sizes.
  physical?: Record<string, unknown>;
  modeId?: string;
  fixture?: Partial<ShowFixture>;
  // DMX values from the fixture's first channel.
  values?: number[];
  // Fields laid over the decoded state (a state the decoder would give from other channels).
  patch?: Record<string, unknown>;
  frames?: number;
  haze?: number;
  enclosed?: boolean;
  // Drawn as the simpler beams do: a wash's lenses as one beam.
  oneBeamPerWash?: boolean;
}

export interface LabResult {
  panSense: number | null;
  shares: number[] | null;
  // Every beam (volumetric or cone): whether it is drawn and its intensity.
  beams: { visible: boolean; intensity: number }[];
  // The room lights given to the fixture, strongest first.
  spots: number[];
  points: number[];
  // Room lights in the fixture's own frame (x along its width).
  lightX: number[];
  dots: number;
  lines: number;
  // The colour of every part, by its shape key (`lens:…`, `tube-cell:…`), in the order added.
  parts: Record<string, [number, number, number][]>;
  pickables: number;
  // Meshes, lines and points under the visual's root that a camera of the scene or the beams
  // would draw, shown now or not (the stage's passes leave the fixtures' nodes out).
  drawnUnderRoot: string[];
}

// Shared parts that keep a note of every part a visual adds, by its shape key.
class NotedParts extends PartBatches {
  readonly noted: { key: string; part: PartInstance }[] = [];

  add(key: string, makeLook: () => PartLook): PartInstance {
    const part = super.add(key, makeLook);
    this.noted.push({ key: key.split(":")[0], part });
    return part;
  }
}

const DRAWING_LAYERS = new THREE.Layers();
DRAWING_LAYERS.enable(BEAM_LAYER);

function drawnUnder(root: THREE.Object3D): string[] {
  const out: string[] = [];
  root.traverse((o) => {
    const drawable = o as THREE.Mesh;
    if (!drawable.isMesh && !(o as THREE.Line).isLine && !(o as THREE.Points).isPoints && !(o as THREE.Sprite).isSprite) return;
    const materials = Array.isArray(drawable.material) ? drawable.material : [drawable.material];
    if (o.layers.test(DRAWING_LAYERS) && materials.some((m) => m.visible)) out.push(o.name || o.type);
  });
  return out;
}

function beamsOf(roots: THREE.Object3D[]): { visible: boolean; intensity: number }[] {
  const out: { visible: boolean; intensity: number }[] = [];
  for (const root of roots)
    root.traverse((o) => {
      // A surface beam is found through its halo; a marched beam carries its intensity itself.
      const cone = o.userData.cone as ConeBeam | undefined;
      const u = ((o as THREE.Mesh).material as THREE.ShaderMaterial | undefined)?.uniforms;
      if (cone) out.push({ visible: cone.mesh.visible, intensity: cone.intensity });
      else if (u?.uIntensity) out.push({ visible: o.visible, intensity: u.uIntensity.value as number });
    });
  return out;
}

export function runVisual(c: LabCase): LabResult {
  const named = typeof c.profile === "string" ? GENERIC_PROFILES.find((p) => p.id === c.profile) : c.profile;
  if (!named) throw new Error(`no profile ${String(c.profile)}`);
  const profile: FixtureProfile = c.physical ? { ...named, physical: { ...named.physical, ...c.physical } } : named;
  const model = modelFromProfiles([profile]);
  const resolved = model.resolve(profile.id, c.modeId ?? profile.modes[0].id);
  if (!resolved) throw new Error(`no mode for ${profile.id}`);
  const parts = new NotedParts();
  const lights = new RoomLights(4);
  const world = new THREE.Group();
  const ctx: VisualContext = { air: null, world, rays: new RoomRays(), parts, lights };
  const visual: FixtureVisual = createFixtureVisual("lab", resolved.profile, resolved.mode, ctx);
  const fixture: ShowFixture = {
    id: "lab", name: "lab", fixtureId: profile.id, modeId: resolved.mode.def.id, universe: 0, address: 1,
    position: [0, 0, 0], rotation: [0, 0, 0], ...c.fixture,
  };
  visual.root.position.set(...fixture.position);
  visual.configure(fixture);
  visual.setEnclosed?.(c.enclosed ?? false);
  const camera = new THREE.PerspectiveCamera();
  camera.position.set(0, 1.7, 8);
  const values = new Array(512).fill(0);
  (c.values ?? []).forEach((v, i) => (values[i] = v));
  let now = 1000;
  washBeamsMerged.value = c.oneBeamPerWash ?? false;
  try {
    for (let f = 0; f < (c.frames ?? 3); f++) {
      now += 16;
      const attributes = model.mapSlots(resolved.mode, values, 1);
      const state = { ...model.decodeFixture(resolved.profile, resolved.mode, attributes, now), ...c.patch } as DrawnState;
      visual.update(state, { haze: c.haze ?? 0.6, dt: 0.016, now, camera });
    }
  } finally {
    washBeamsMerged.value = false;
  }
  lights.assign();
  const toLocal = visual.root.matrixWorld.clone().invert();
  const lit = [...lights.spots, ...lights.points].filter((l) => l.intensity > 0);
  const colours: LabResult["parts"] = {};
  for (const { key, part } of parts.noted) (colours[key] ??= []).push([part.color.r, part.color.g, part.color.b]);
  const result: LabResult = {
    panSense: visual.panSense ?? null,
    shares: "shares" in visual ? [...(visual as unknown as { shares: number[] }).shares] : null,
    beams: beamsOf([visual.root, world]),
    spots: lights.spots.map((l) => l.intensity).filter((i) => i > 0).sort((a, b) => b - a),
    points: lights.points.map((l) => l.intensity).filter((i) => i > 0),
    lightX: lit.map((l) => l.position.clone().applyMatrix4(toLocal).x),
    dots: parts.dots.shownCount,
    lines: parts.lines.shownCount / 2,
    parts: colours,
    pickables: visual.pickables.length,
    drawnUnderRoot: drawnUnder(visual.root),
  };
  visual.dispose();
  parts.dispose();
  lights.dispose();
  return result;
}
