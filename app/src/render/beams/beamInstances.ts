import * as THREE from "three";
import { BEAM_LAYER, beamClosedFormUniform, beamDepthUniforms } from "./beamMesh";
import { ClosedBeams, type ClosedBeamSource } from "./closedBeams";
import { HaloInstances, type HaloSource } from "./haloInstances";
import { ConeInstances, type ConeSource } from "./coneInstances";

// The stage's instanced draws of what every fixture has many of: the lens halos and the
// surface beams always (the same picture in one call), the volumetric beams while they are
// taken in closed form. Their sources are the beams and halos the fixtures' visuals hang in
// the world group (a surface beam through its halo); each frame,
// before drawing, `sync` packs the shown ones. The group hangs beside the world group, under
// the same parent.

export class BeamInstances {
  readonly group = new THREE.Group();
  private readonly beams = new ClosedBeams(BEAM_LAYER, beamDepthUniforms);
  private readonly halos = new HaloInstances();
  private readonly cones = new ConeInstances();
  // Reused each frame.
  private readonly beamSources: ClosedBeamSource[] = [];
  private readonly haloSources: HaloSource[] = [];
  private readonly coneSources: ConeSource[] = [];

  constructor() {
    this.group.name = "instanced beams and halos";
    this.group.add(this.beams.mesh, this.halos.mesh, this.cones.mesh);
  }

  // With the simpler beams (the closed form's uniform set alike), surface beams shade less.
  setSimpler(simpler: boolean): void {
    this.cones.setSimpler(simpler);
  }

  // With the simpler shapes, beams' cones of fewer sides.
  setCoarse(coarse: boolean): void {
    this.beams.setCoarse(coarse);
    this.cones.setCoarse(coarse);
  }

  // With the flat air, the beams read no pattern of the haze either.
  setFlatHaze(flat: boolean): void {
    this.beams.setFlatHaze(flat);
    this.cones.setFlatHaze(flat);
  }

  sync(world: THREE.Object3D): void {
    const beams = this.beamSources;
    const halos = this.haloSources;
    const cones = this.coneSources;
    beams.length = 0;
    halos.length = 0;
    cones.length = 0;
    const closed = beamClosedFormUniform.value === 1;
    for (const child of world.children) {
      const data = child.userData as { beam?: ClosedBeamSource; halo?: HaloSource; cone?: ConeSource };
      if (data.halo) halos.push(data.halo);
      if (data.cone) cones.push(data.cone);
      else if (closed && data.beam) beams.push(data.beam);
    }
    this.beams.sync(beams);
    this.halos.sync(halos);
    this.cones.sync(cones);
  }

  dispose(): void {
    this.beams.dispose();
    this.halos.dispose();
    this.cones.dispose();
    this.group.removeFromParent();
  }
}
