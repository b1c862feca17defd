// A small turning 3D view of one object or a preset's objects, drawn with the stage's own
// object models on a disc. It turns until the user drags it round, and starts turning again
// when what it shows changes. Without WebGL it says so instead.
import { useEffect, useRef, useState } from "react";
import * as THREE from "three";
import { OrbitControls } from "three/examples/jsm/controls/OrbitControls.js";
import { translate } from "../../base/i18n/translate";
import { ObjectLayer } from "../../render/objects/objectLayer";
import type { ShowObject } from "../../show/showDocument";
import { DISTANCE_RANGE, FRAMING_DIRECTION, framingDistance, MAX_POLAR, PREVIEW_FAR_M, PREVIEW_FOV_DEG, PREVIEW_NEAR_M, TURN_DEG_PER_S } from "./previewFraming";
import { webglAvailable } from "../../base/ui/webglAvailable";

interface View {
  renderer: THREE.WebGLRenderer;
  scene: THREE.Scene;
  camera: THREE.PerspectiveCamera;
  controls: OrbitControls;
  turntable: THREE.Group;
  layer: ObjectLayer;
  disc: THREE.Mesh<THREE.CircleGeometry, THREE.MeshStandardMaterial>;
  turning: boolean;
}

export function ObjectPreview({ objects }: { objects: readonly ShowObject[] }) {
  const host = useRef<HTMLDivElement>(null);
  const view = useRef<View | null>(null);
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    const box = host.current;
    if (!box) return;
    if (!webglAvailable()) return setFailed(true);
    let renderer: THREE.WebGLRenderer;
    try {
      renderer = new THREE.WebGLRenderer({ antialias: true, alpha: true });
    } catch {
      return setFailed(true);
    }
    const width = Math.max(1, box.clientWidth);
    const height = Math.max(1, box.clientHeight);
    renderer.setPixelRatio(Math.min(2, window.devicePixelRatio || 1));
    renderer.setSize(width, height);
    box.appendChild(renderer.domElement);
    const scene = new THREE.Scene();
    scene.add(new THREE.HemisphereLight(0xdde6f2, 0x20242c, 1.6));
    const sun = new THREE.DirectionalLight(0xffffff, 1.4);
    sun.position.set(3, 6, 4);
    scene.add(sun);
    const camera = new THREE.PerspectiveCamera(PREVIEW_FOV_DEG, width / height, PREVIEW_NEAR_M, PREVIEW_FAR_M);
    const controls = new OrbitControls(camera, renderer.domElement);
    controls.enablePan = false;
    controls.enableZoom = false;
    controls.maxPolarAngle = MAX_POLAR;
    const turntable = new THREE.Group();
    const layer = new ObjectLayer();
    turntable.add(layer.group);
    const disc = new THREE.Mesh(new THREE.CircleGeometry(1, 48), new THREE.MeshStandardMaterial({ color: 0x2a3344, roughness: 0.9 }));
    disc.rotation.x = -Math.PI / 2;
    turntable.add(disc);
    scene.add(turntable);
    const held: View = { renderer, scene, camera, controls, turntable, layer, disc, turning: true };
    view.current = held;
    controls.addEventListener("start", () => (held.turning = false));

    let frame = 0;
    let last = performance.now();
    const tick = (now: number) => {
      const dt = Math.min(0.1, (now - last) / 1000);
      last = now;
      if (held.turning) turntable.rotation.y += (TURN_DEG_PER_S * Math.PI * dt) / 180;
      controls.update();
      renderer.render(scene, camera);
      frame = requestAnimationFrame(tick);
    };
    frame = requestAnimationFrame(tick);
    return () => {
      cancelAnimationFrame(frame);
      controls.dispose();
      layer.dispose();
      disc.geometry.dispose();
      disc.material.dispose();
      renderer.dispose();
      renderer.domElement.remove();
      view.current = null;
    };
  }, []);

  // A new object or preset: drawn, framed, and turning again.
  useEffect(() => {
    const held = view.current;
    if (!held) return;
    held.layer.setObjects(objects);
    held.turntable.rotation.y = 0;
    const bounds = new THREE.Box3().setFromObject(held.layer.group);
    if (bounds.isEmpty()) bounds.set(new THREE.Vector3(-0.5, 0, -0.5), new THREE.Vector3(0.5, 1, 0.5));
    const centre = bounds.getCenter(new THREE.Vector3());
    const size = bounds.getSize(new THREE.Vector3());
    const radius = Math.hypot(size.x, size.z) / 2;
    held.disc.scale.setScalar(Math.max(0.3, radius * 1.15));
    held.disc.position.set(centre.x, 0.001, centre.z);
    const distance = framingDistance(size.length() / 2, held.camera.aspect);
    held.camera.position.set(centre.x + FRAMING_DIRECTION[0] * distance, centre.y + FRAMING_DIRECTION[1] * distance, centre.z + FRAMING_DIRECTION[2] * distance);
    held.controls.target.copy(centre);
    held.controls.minDistance = DISTANCE_RANGE[0] * distance;
    held.controls.maxDistance = DISTANCE_RANGE[1] * distance;
    held.controls.update();
    held.turning = true;
  }, [objects]);

  return (
    <div className="object-preview" ref={host}>
      {failed && <p className="muted object-preview-note">{translate("No 3D preview: WebGL isn't available.")}</p>}
    </div>
  );
}
