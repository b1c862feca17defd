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

export class InstancedDraw<K extends string> {
  readonly layout: InstanceLayout<K>;
  readonly mesh: THREE.Mesh<THREE.InstancedBufferGeometry, THREE.ShaderMaterial>;
  private generation = -1;
  private readonly shape: THREE.BufferGeometry;

  constructor(name: string, shape: THREE.BufferGeometry, look: AdditiveLook, fields: Fields<K>, renderOrder: number) {
    this.layout = new InstanceLayout(fields);
    this.shape = shape;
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
    this.shape.dispose();
    this.mesh.material.dispose();
  }
}
