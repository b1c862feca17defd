import * as THREE from "three";
import { InstanceLayout, type Fields } from "./instanceLayout";

// One mesh that draws a shape once per instance of a layout, in a single draw call: a software
// renderer pays for every draw (its state, its uniforms) far more than for the few vertices
// of another instance.

export class InstancedDraw<K extends string> {
  readonly layout: InstanceLayout<K>;
  readonly mesh: THREE.Mesh<THREE.InstancedBufferGeometry, THREE.ShaderMaterial>;
  private generation = -1;
  private readonly shape: THREE.BufferGeometry;

  constructor(shape: THREE.BufferGeometry, material: THREE.ShaderMaterial, fields: Fields<K>) {
    this.layout = new InstanceLayout(fields);
    this.shape = shape;
    this.mesh = new THREE.Mesh(this.geometry(), material);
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
