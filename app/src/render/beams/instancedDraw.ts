import * as THREE from "three";
import { InstanceLayout, type Fields } from "./instanceLayout";

// One mesh that draws a shape once per instance of a layout, in a single draw call: a software
// renderer pays for every draw (its state, its uniforms) far more than for the few vertices
// of another instance. What it draws is light added to the picture, as every beam and halo is.

export interface AdditiveLook {
  vertexShader: string;
  fragmentShader: string;
  uniforms?: Record<string, THREE.IUniform>;
  side?: THREE.Side;
}

// Light added over what is drawn, never hiding it and never hidden by another light.
export function additiveMaterial(look: AdditiveLook): THREE.ShaderMaterial {
  return new THREE.ShaderMaterial({
    uniforms: look.uniforms ?? {},
    vertexShader: look.vertexShader,
    fragmentShader: look.fragmentShader,
    blending: THREE.AdditiveBlending,
    transparent: true,
    depthWrite: false,
    side: look.side ?? THREE.DoubleSide,
  });
}

// The open side of a cone or cylinder of unit height standing on the origin along +y, of radius
// `bottom` there and `top` at its end: the shape that each instance stretches into its beam.
export function unitCone(top: number, bottom: number, segments: number): THREE.CylinderGeometry {
  const shape = new THREE.CylinderGeometry(top, bottom, 1, segments, 1, true);
  shape.translate(0, 0.5, 0);
  return shape;
}

// A unit cone's hull of few sides whose flat faces still enclose the round cone, for a shader
// that finds the cone itself along each ray: its corners lie outside the circle. Its apex is a
// point, so each side is one triangle: a software renderer pays for every triangle it sets up,
// also the slivers a ring of near-zero radius would add.
export function coneHull(segments: number): THREE.CylinderGeometry {
  const shape = unitCone(1, 0, segments);
  const out = 1 / Math.cos(Math.PI / segments);
  return shape.scale(out, 1, out);
}

export class InstancedDraw<K extends string> {
  readonly layout: InstanceLayout<K>;
  readonly mesh: THREE.Mesh<THREE.InstancedBufferGeometry, THREE.ShaderMaterial>;
  private generation = -1;
  private shape: THREE.BufferGeometry;

  // `coarseShape`: the same shape with fewer segments, drawn while `setCoarse` asks for it.
  constructor(
    name: string,
    private readonly fullShape: THREE.BufferGeometry,
    look: AdditiveLook,
    fields: Fields<K>,
    renderOrder: number,
    private readonly coarseShape: THREE.BufferGeometry | null = null,
  ) {
    this.layout = new InstanceLayout(fields);
    this.shape = fullShape;
    this.mesh = new THREE.Mesh(this.geometry(), additiveMaterial(look));
    this.mesh.name = name;
    this.mesh.renderOrder = renderOrder;
    // Instances are anywhere in the room: bounds of the shape alone would cull them wrongly.
    this.mesh.frustumCulled = false;
    this.mesh.raycast = () => {};
    this.mesh.visible = false;
  }

  // The shape with the layout's arrays as its instanced attributes.
  private geometry(): THREE.InstancedBufferGeometry {
    const layout = this.layout;
    const geometry = new THREE.InstancedBufferGeometry();
    geometry.index = this.shape.index;
    for (const [name, attribute] of Object.entries(this.shape.attributes)) geometry.setAttribute(name, attribute);
    for (const key of Object.keys(layout.fields) as K[]) {
      const attribute = new THREE.InstancedBufferAttribute(layout.arrays[key], layout.fields[key]);
      attribute.setUsage(THREE.DynamicDrawUsage);
      geometry.setAttribute(key, attribute);
    }
    this.generation = layout.generation;
    return geometry;
  }

  setCoarse(coarse: boolean): void {
    const shape = coarse && this.coarseShape ? this.coarseShape : this.fullShape;
    if (shape === this.shape) return;
    this.shape = shape;
    const geometry = this.mesh.geometry;
    geometry.index = shape.index;
    for (const [name, attribute] of Object.entries(shape.attributes)) geometry.setAttribute(name, attribute);
  }

  // A frame's instances: `write` is called with each source and pushes and fills an instance
  // for those that are drawn; then the arrays go to the GPU.
  pack<S>(sources: Iterable<S>, write: (layout: InstanceLayout<K>, source: S) => void): void {
    const layout = this.layout;
    layout.begin();
    for (const source of sources) write(layout, source);
    this.commit();
  }

  // After the instances of a frame were written into the layout.
  commit(): void {
    const layout = this.layout;
    if (this.generation !== layout.generation) {
      // Grown: a geometry of its own, so that the old arrays' buffers go with the old one.
      this.mesh.geometry.dispose();
      this.mesh.geometry = this.geometry();
    }
    const geometry = this.mesh.geometry;
    for (const key of Object.keys(layout.fields) as K[]) {
      const attribute = geometry.getAttribute(key) as THREE.InstancedBufferAttribute;
      attribute.clearUpdateRanges();
      attribute.addUpdateRange(0, layout.count * layout.fields[key]);
      attribute.needsUpdate = true;
    }
    geometry.instanceCount = layout.count;
    this.mesh.visible = layout.count > 0;
  }

  dispose(): void {
    this.mesh.removeFromParent();
    this.mesh.geometry.dispose();
    this.fullShape.dispose();
    this.coarseShape?.dispose();
    this.mesh.material.dispose();
  }
}
