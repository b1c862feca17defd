import { describe, expect, it } from "vitest";
import * as THREE from "three";
import { OrbitControls } from "three/examples/jsm/controls/OrbitControls.js";
import { genericStage } from "../../show/space";
import { cameraPresets, focusDistance, roomExtent, type V3 } from "../cameras";
import { StageCamera } from "./stageCamera";

function rig(width = 1000, height = 600) {
  const camera = new THREE.PerspectiveCamera(50, 1, 0.05, 100);
  const controls = new OrbitControls(camera, null);
  controls.enableDamping = true;
  controls.dampingFactor = 0.12;
  controls.maxPolarAngle = 0.495 * Math.PI;
  controls.minDistance = 1;
  const cam = new StageCamera(camera, controls);
  cam.setRoom(roomExtent(genericStage));
  cam.resize(width, height);
  cam.jumpToView("front");
  cam.update(0);
  cam.update(1);
  return { camera, controls, cam };
}

const near = (a: ArrayLike<number>, b: ArrayLike<number>, digits = 6) => {
  for (let i = 0; i < b.length; i++) expect(a[i]).toBeCloseTo(b[i], digits);
};
const preset = (id: string) => cameraPresets.find((p) => p.id === id)!;
const page = { left: 0, top: 0, width: 1000, height: 600 };

describe("stage camera moves", () => {
  it("moves to a preset in 450 ms, eased in and out, and comes to rest after", () => {
    const { camera, controls, cam } = rig();
    const from = camera.position.clone();
    const fromTarget = controls.target.clone();
    cam.setView("top");
    expect(cam.update(1000)).toBe(false);
    // A quarter of the way in time is an eighth of the way in distance (2p² easing).
    cam.update(1000 + 450 / 4);
    near(camera.position.toArray(), from.clone().lerp(new THREE.Vector3(...preset("top").position), 0.125).toArray());
    cam.update(1225);
    near(controls.target.toArray(), fromTarget.clone().lerp(new THREE.Vector3(...preset("top").target), 0.5).toArray());
    expect(cam.update(1450)).toBe(false);
    near(camera.position.toArray(), preset("top").position);
    near(controls.target.toArray(), preset("top").target);
    expect(cam.animating).toBe(false);
    expect(cam.update(1466)).toBe(true);
    expect(cam.update(1482)).toBe(false);
  });

  it("places the camera at once and drops a running move on jumpToView and setCamera", () => {
    const { camera, cam } = rig();
    for (const place of [() => cam.jumpToView("side"), () => cam.setCamera([1, 2, 6], [0, 1, 0])]) {
      cam.setView("top");
      cam.update(0);
      cam.update(100);
      place();
      const at = camera.position.toArray();
      cam.update(200);
      cam.update(600);
      near(camera.position.toArray(), at);
    }
    near(cam.cameraPose().position, [1, 2, 6]);
    near(cam.cameraPose().target, [0, 1, 0]);
  });

  it("ignores an unknown preset and a pose that is not finite", () => {
    const { cam } = rig();
    const before = cam.cameraPose();
    cam.setView("nowhere");
    cam.jumpToView("nowhere");
    cam.setCamera([0, NaN, 5], [0, 1, 0]);
    cam.setCamera([0, 1, 5], [0, 1, Infinity]);
    cam.update(10);
    cam.update(500);
    near(cam.cameraPose().position, before.position);
    near(cam.cameraPose().target, before.target);
  });
});

describe("framing with insets", () => {
  it("frames the orbit target in the middle of the uncovered rectangle, with its full field of view", () => {
    const { camera, controls, cam } = rig();
    cam.setInsets({ left: 300, right: 0, top: 100, bottom: 0 });
    expect(cam.framedInsets).toEqual({ left: 300, right: 0, top: 100, bottom: 0 });
    cam.update(10);
    const centre = cam.pageOf(controls.target, page);
    expect(centre.x).toBeCloseTo(300 + 700 / 2, 6);
    expect(centre.y).toBeCloseTo(100 + 500 / 2, 6);
    // A point at the top of the 50° field lands on the inner rectangle's top edge.
    const up = new THREE.Vector3(0, Math.tan((25 * Math.PI) / 180), -1).applyQuaternion(camera.quaternion).add(camera.position);
    expect(cam.pageOf(up, page).y).toBeCloseTo(100, 6);
    expect(controls.rotateSpeed).toBeCloseTo(600 / 500, 9);
    expect(controls.panSpeed).toBeCloseTo(600 / 500, 9);
  });

  it("uses the whole canvas in show mode and when the insets are cleared", () => {
    const { controls, cam } = rig();
    cam.setInsets({ left: 300, right: 0, top: 100, bottom: 0 });
    for (const undo of [() => cam.setInsetsIgnored(true), () => (cam.setInsetsIgnored(false), cam.setInsets({ left: 0, right: 0, top: 0, bottom: 0 }))]) {
      undo();
      cam.update(10);
      expect(cam.framedInsets).toEqual({ left: 0, right: 0, top: 0, bottom: 0 });
      const centre = cam.pageOf(controls.target, page);
      expect(centre.x).toBeCloseTo(500, 6);
      expect(centre.y).toBeCloseTo(300, 6);
      expect(controls.rotateSpeed).toBe(1);
    }
  });
});

describe("focus", () => {
  it("frames a fixture's body from the current direction at the focus distance", () => {
    const { camera, controls, cam } = rig();
    const dir = camera.position.clone().sub(controls.target).normalize();
    const body = new THREE.Box3().setFromCenterAndSize(new THREE.Vector3(2, 3, -1), new THREE.Vector3(0.4, 0.4, 0.4));
    cam.focusOn(body, new THREE.Vector3(2, 3, -1), null);
    cam.update(100);
    cam.update(550);
    near(controls.target.toArray(), [2, 3, -1]);
    const d = focusDistance(Math.sqrt(3) * 0.2, 50, camera.aspect, 1.2, controls.maxDistance);
    expect(camera.position.distanceTo(controls.target)).toBeCloseTo(d, 6);
    near(camera.position.clone().sub(controls.target).normalize().toArray(), dir.toArray());
  });

  it("takes in 2.5 m of the beam, raised to the floor, and a 0.3 m cube for a body-less fixture", () => {
    const { controls, cam } = rig();
    const origin = new THREE.Vector3(0, 1, -2);
    cam.focusOn(new THREE.Box3(), origin, new THREE.Vector3(0, -1, 0));
    cam.update(0);
    cam.update(450);
    // From the floor (the beam's tip, raised) to the top of the 0.3 m cube.
    const target: V3 = [0, (0 + 1.15) / 2, -2];
    near(controls.target.toArray(), target);
  });
});
