import * as THREE from "three";

// Lines and dots of light in world space that many fixtures draw (laser fans and outlines,
// derby dots), all fixtures' in one draw per kind: each fixture writes its vertices into a
// run of its own, and before each picture `sync` copies the shown runs into the one buffer.

// One fixture's vertices in a batch: position and colour per vertex (and a size, for dots).
export class VertexRun {
  count = 0;
  shown = true;
  readonly position: Float32Array;
  readonly color: Float32Array;
  readonly size: Float32Array;

  constructor(
    readonly capacity: number,
    private readonly batch: VertexBatch,
  ) {
    this.position = new Float32Array(capacity * 3);
    this.color = new Float32Array(capacity * 3);
    this.size = new Float32Array(batch.sized ? capacity : 0);
  }

  // Vertex i's place and colour.
  put(i: number, x: number, y: number, z: number, r: number, g: number, b: number): void {
    const at = i * 3;
    this.position[at] = x;
    this.position[at + 1] = y;
    this.position[at + 2] = z;
    this.color[at] = r;
    this.color[at + 1] = g;
    this.color[at + 2] = b;
  }

  remove(): void {
    this.batch.runs.delete(this);
  }
}

export class VertexBatch {
  readonly runs = new Set<VertexRun>();
  readonly geometry = new THREE.BufferGeometry();
  private capacity = 0;

  constructor(readonly sized: boolean) {
    this.allocate(256);
  }

  add(capacity: number): VertexRun {
    const run = new VertexRun(capacity, this);
    this.runs.add(run);
    return run;
  }

  // Vertices the shown runs hold.
  get shownCount(): number {
    let n = 0;
    for (const run of this.runs) if (run.shown) n += run.count;
    return n;
  }

  sync(): void {
    const total = this.shownCount;
    if (total > this.capacity) this.allocate(Math.max(total, this.capacity * 2));
    const position = this.geometry.getAttribute("position") as THREE.BufferAttribute;
    const color = this.geometry.getAttribute("color") as THREE.BufferAttribute;
    const size = this.geometry.getAttribute("size") as THREE.BufferAttribute | undefined;
    let n = 0;
    for (const run of this.runs) {
      if (!run.shown || run.count === 0) continue;
      (position.array as Float32Array).set(run.position.subarray(0, run.count * 3), n * 3);
      (color.array as Float32Array).set(run.color.subarray(0, run.count * 3), n * 3);
      if (size) (size.array as Float32Array).set(run.size.subarray(0, run.count), n);
      n += run.count;
    }
    for (const attribute of [position, color, size]) {
      if (!attribute) continue;
      attribute.clearUpdateRanges();
      attribute.addUpdateRange(0, n * attribute.itemSize);
      attribute.needsUpdate = true;
    }
    this.geometry.setDrawRange(0, n);
  }

  private allocate(capacity: number): void {
    this.capacity = capacity;
    // Attributes of a new size need buffers of their own: the old ones go.
    this.geometry.dispose();
    const attribute = (width: number) => new THREE.BufferAttribute(new Float32Array(capacity * width), width).setUsage(THREE.DynamicDrawUsage);
    this.geometry.setAttribute("position", attribute(3));
    this.geometry.setAttribute("color", attribute(3));
    if (this.sized) this.geometry.setAttribute("size", attribute(1));
  }

  dispose(): void {
    this.runs.clear();
    this.geometry.dispose();
  }
}

// Every laser's lines: added light, coloured per vertex.
export function glowLines(batch: VertexBatch): THREE.LineSegments<THREE.BufferGeometry, THREE.LineBasicMaterial> {
  const lines = new THREE.LineSegments(
    batch.geometry,
    new THREE.LineBasicMaterial({ vertexColors: true, transparent: true, blending: THREE.AdditiveBlending, depthWrite: false }),
  );
  lines.name = "glow lines";
  lines.frustumCulled = false;
  lines.renderOrder = 10;
  lines.raycast = () => {};
  return lines;
}

// Every derby's dots: a soft sprite per vertex, its size in metres (shrinking with distance
// as a points material's does), added over everything.
const dotVertex = /* glsl */ `
attribute float size;
uniform float uScale;
varying vec3 vColor;
void main() {
  vColor = color;
  vec4 mv = modelViewMatrix * vec4(position, 1.0);
  gl_PointSize = size * (uScale / -mv.z);
  gl_Position = projectionMatrix * mv;
}
`;

const dotFragment = /* glsl */ `
uniform sampler2D uSprite;
varying vec3 vColor;
void main() {
  vec4 texel = texture2D(uSprite, vec2(gl_PointCoord.x, 1.0 - gl_PointCoord.y));
  gl_FragColor = vec4(vColor * texel.rgb, texel.a);
  #include <tonemapping_fragment>
  #include <colorspace_fragment>
}
`;

export function glowDots(batch: VertexBatch, sprite: THREE.Texture): THREE.Points<THREE.BufferGeometry, THREE.ShaderMaterial> {
  const material = new THREE.ShaderMaterial({
    uniforms: { uSprite: { value: sprite }, uScale: { value: 1 } },
    vertexShader: dotVertex,
    fragmentShader: dotFragment,
    vertexColors: true,
    transparent: true,
    blending: THREE.AdditiveBlending,
    depthTest: false,
    depthWrite: false,
  });
  const dots = new THREE.Points(batch.geometry, material);
  dots.name = "glow dots";
  dots.frustumCulled = false;
  dots.raycast = () => {};
  const size = new THREE.Vector2();
  // As a points material is scaled: half the height in pixels of what it is drawn into.
  dots.onBeforeRender = (renderer) => {
    const target = renderer.getRenderTarget();
    material.uniforms.uScale.value = (target ? target.height : renderer.getPixelRatio() * renderer.getSize(size).height) * 0.5;
  };
  return dots;
}
