import type * as THREE from "three";

// The per-instance data of one instanced draw, packed each frame from whatever is shown: named
// fields of fixed width, one array per field (each becomes one instanced attribute). The arrays
// grow by doubling and then stay, so that a steady scene allocates nothing per frame.

export type Fields<K extends string> = Readonly<Record<K, number>>;

export class InstanceLayout<K extends string> {
  readonly arrays = {} as Record<K, Float32Array>;
  // How many instances were written since `begin`.
  count = 0;
  capacity: number;
  // Bumped whenever the arrays were replaced (the attributes must be made anew).
  generation = 0;

  constructor(
    readonly fields: Fields<K>,
    capacity = 16,
  ) {
    this.capacity = Math.max(1, capacity);
    this.allocate();
  }

  begin(): void {
    this.count = 0;
  }

  // The next instance's index; the arrays hold room for it.
  push(): number {
    if (this.count === this.capacity) this.grow();
    return this.count++;
  }

  // Writes up to four values into field `key` of instance `index` (wider fields are written
  // straight into `arrays`).
  put(key: K, index: number, a: number, b = 0, c = 0, d = 0): void {
    const width = this.fields[key];
    const array = this.arrays[key];
    const at = index * width;
    array[at] = a;
    if (width > 1) array[at + 1] = b;
    if (width > 2) array[at + 2] = c;
    if (width > 3) array[at + 3] = d;
  }

  // A light's colour and strength into a 4-wide field.
  putLight(key: K, index: number, color: THREE.Color, strength: number): void {
    this.put(key, index, color.r, color.g, color.b, strength);
  }

  // A 4×4 matrix into a 16-wide field.
  putMatrix(key: K, index: number, matrix: THREE.Matrix4): void {
    matrix.toArray(this.arrays[key], index * 16);
  }

  private grow(): void {
    const old = { ...this.arrays };
    const was = this.capacity;
    this.capacity *= 2;
    this.allocate();
    for (const key of Object.keys(this.fields) as K[]) this.arrays[key].set(old[key].subarray(0, was * this.fields[key]));
  }

  private allocate(): void {
    for (const key of Object.keys(this.fields) as K[]) this.arrays[key] = new Float32Array(this.capacity * this.fields[key]);
    this.generation++;
  }
}

// The fields of a cone-shaped beam's instance: its frame, its light and its own shape.
export type BeamField = "iModel" | "iColor" | "iShape";

// A new beam instance with its frame and light written: its index, for its shape.
export function pushBeam(layout: InstanceLayout<BeamField>, matrix: THREE.Matrix4, color: THREE.Color, strength: number): number {
  const i = layout.push();
  layout.putMatrix("iModel", i, matrix);
  layout.putLight("iColor", i, color, strength);
  return i;
}
