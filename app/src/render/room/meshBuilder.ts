import * as THREE from "three";

// Collects many small shapes, each placed by a matrix and given a colour, into one geometry:
// dressing with hundreds of pieces costs one draw call.

export class MeshBuilder {
  private readonly positions: number[] = [];
  private readonly colors: number[] = [];
  private readonly indices: number[] = [];
  private readonly point = new THREE.Vector3();

  get vertexCount(): number {
    return this.positions.length / 3;
  }

  // Adds a copy of a shape (its positions and faces only); the shape stays the caller's.
  addShape(shape: THREE.BufferGeometry, matrix: THREE.Matrix4, color: THREE.Color): void {
    const position = shape.getAttribute("position");
    const base = this.vertexCount;
    for (let i = 0; i < position.count; i++) {
      this.point.fromBufferAttribute(position, i).applyMatrix4(matrix);
      this.positions.push(this.point.x, this.point.y, this.point.z);
      this.colors.push(color.r, color.g, color.b);
    }
    const index = shape.getIndex();
    if (index) for (let i = 0; i < index.count; i++) this.indices.push(base + index.getX(i));
    else for (let i = 0; i < position.count; i++) this.indices.push(base + i);
    // A mirroring matrix turns the faces inside out: wind them back.
    if (matrix.determinant() < 0) {
      const from = this.indices.length - (index ? index.count : position.count);
      for (let i = from; i < this.indices.length; i += 3) {
        const t = this.indices[i + 1];
        this.indices[i + 1] = this.indices[i + 2];
        this.indices[i + 2] = t;
      }
    }
  }

  // Adds one vertex and returns its index.
  vertex(x: number, y: number, z: number, color: THREE.Color): number {
    this.positions.push(x, y, z);
    this.colors.push(color.r, color.g, color.b);
    return this.vertexCount - 1;
  }

  triangle(a: number, b: number, c: number): void {
    this.indices.push(a, b, c);
  }

  // The collected geometry, or null when nothing was added; normals only when asked for.
  build(normals: boolean): THREE.BufferGeometry | null {
    if (this.indices.length === 0) return null;
    const geometry = new THREE.BufferGeometry();
    geometry.setAttribute("position", new THREE.Float32BufferAttribute(this.positions, 3));
    geometry.setAttribute("color", new THREE.Float32BufferAttribute(this.colors, 3));
    geometry.setIndex(this.indices);
    if (normals) geometry.computeVertexNormals();
    geometry.computeBoundingSphere();
    return geometry;
  }
}

// A placement matrix: position, turn about y and a scale.
export function placed(x: number, y: number, z: number, scale: [number, number, number] = [1, 1, 1], turn = 0): THREE.Matrix4 {
  return new THREE.Matrix4().compose(
    new THREE.Vector3(x, y, z),
    new THREE.Quaternion().setFromAxisAngle(new THREE.Vector3(0, 1, 0), turn),
    new THREE.Vector3(...scale),
  );
}
