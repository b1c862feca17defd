import * as THREE from "three";

// The stage benchmarks' yardstick: a plain three.js scene of N additive, transparent cone
// beams with a cheap haze term (no passes, no tone mapping), over a floor and a back wall,
// drawn every animation frame at a fixed pixel ratio. The same scene runs in Chromium's test
// page and, injected as one script, in the real program, so the stage's frame rate can be
// given as a ratio to it.

export interface PlainBeams {
  // Frame times (ms between animation frames) since the last call.
  takeGaps(): number[];
  stop(): void;
}

const VERTEX = /* glsl */ `
varying vec3 vWorld;
varying vec3 vNormal;
varying float vAlong;
void main() {
  vec4 world = modelMatrix * vec4(position, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(mat3(modelMatrix) * normal);
  vAlong = uv.y;
  gl_Position = projectionMatrix * viewMatrix * world;
}
`;

const FRAGMENT = /* glsl */ `
uniform vec3 uColor;
uniform float uTime;
varying vec3 vWorld;
varying vec3 vNormal;
varying float vAlong;
void main() {
  vec3 toCamera = normalize(cameraPosition - vWorld);
  float facing = abs(dot(vNormal, toCamera));
  float haze = 0.75 + 0.25 * sin(vWorld.x * 1.7 + uTime) * sin(vWorld.y * 2.3 - uTime * 0.7);
  float a = pow(facing, 2.2) * pow(vAlong, 1.7) * haze * 0.35;
  gl_FragColor = vec4(uColor * a, 1.0);
}
`;

// `box` (page pixels) places it over another canvas at that canvas's size, as the program's
// benchmark does over the stage; without it, it fills `host`.
export function startPlainBeams(host: HTMLElement, count: number, ratio = 1, box?: { left: number; top: number; width: number; height: number }): PlainBeams {
  const width = box?.width ?? host.clientWidth;
  const height = box?.height ?? host.clientHeight;
  const renderer = new THREE.WebGLRenderer({ antialias: false, powerPreference: "high-performance" });
  renderer.setPixelRatio(ratio);
  renderer.setSize(width, height);
  const canvas = renderer.domElement;
  canvas.style.position = box ? "fixed" : "absolute";
  if (box) Object.assign(canvas.style, { left: `${box.left}px`, top: `${box.top}px` });
  else canvas.style.inset = "0";
  canvas.style.zIndex = "10";
  host.appendChild(canvas);

  const scene = new THREE.Scene();
  scene.background = new THREE.Color(0x07070a);
  const camera = new THREE.PerspectiveCamera(50, width / height, 0.05, 100);
  camera.position.set(0, 1.7, 7.8);
  camera.lookAt(0, 1.4, -2.4);
  const floor = new THREE.Mesh(new THREE.PlaneGeometry(14, 12), new THREE.MeshStandardMaterial({ color: 0x3a3a40 }));
  floor.rotation.x = -Math.PI / 2;
  const wall = new THREE.Mesh(new THREE.PlaneGeometry(14, 5), new THREE.MeshLambertMaterial({ color: 0x6a5048 }));
  wall.position.set(0, 2.5, -4);
  scene.add(floor, wall, new THREE.HemisphereLight(0x8890a8, 0x101014, 0.6), new THREE.DirectionalLight(0xfff2e0, 0.5));

  const geometry = new THREE.CylinderGeometry(0.04, 0.9, 4, 24, 1, true);
  geometry.translate(0, -2, 0);
  const uniforms = { uTime: { value: 0 } };
  const beams: THREE.Mesh[] = [];
  const perRow = Math.min(count, 20);
  for (let i = 0; i < count; i++) {
    const material = new THREE.ShaderMaterial({
      uniforms: { ...uniforms, uColor: { value: new THREE.Color().setHSL((i * 0.137) % 1, 0.8, 0.5) } },
      vertexShader: VERTEX,
      fragmentShader: FRAGMENT,
      blending: THREE.AdditiveBlending,
      transparent: true,
      depthWrite: false,
      side: THREE.DoubleSide,
    });
    const beam = new THREE.Mesh(geometry, material);
    beam.position.set(((i % perRow) - (perRow - 1) / 2) * 0.6, 3.2 + Math.floor(i / perRow) * 0.3, -3 + Math.floor(i / perRow) * 0.8);
    beams.push(beam);
    scene.add(beam);
  }

  let gaps: number[] = [];
  let last: number | null = null;
  let frame = 0;
  const draw = (now: number) => {
    frame = requestAnimationFrame(draw);
    if (last !== null) gaps.push(now - last);
    last = now;
    const t = now / 1000;
    uniforms.uTime.value = t;
    beams.forEach((beam, i) => beam.rotation.set(0.5 * Math.sin(t * 0.9 + i * 0.4), 0, 0.5 * Math.cos(t * 0.7 + i * 0.3)));
    renderer.render(scene, camera);
  };
  frame = requestAnimationFrame(draw);

  return {
    takeGaps() {
      const taken = gaps;
      gaps = [];
      return taken;
    },
    stop() {
      cancelAnimationFrame(frame);
      renderer.dispose();
      renderer.forceContextLoss();
      canvas.remove();
    },
  };
}
