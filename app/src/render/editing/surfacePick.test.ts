import * as THREE from "three";
import { describe, expect, it } from "vitest";
import type { EditHost } from "./editCallbacks";
import { pickAt } from "./surfacePick";

// A stage of one light whose body hangs under its root, seen from the front on a 200 × 100 canvas.
function stageOfOneLight() {
  const scene = new THREE.Scene();
  const camera = new THREE.PerspectiveCamera(50, 2, 0.1, 100);
  camera.position.set(0, 0, 10);
  const root = new THREE.Group();
  const body = new THREE.Mesh(new THREE.BoxGeometry(1, 1, 1));
  body.userData.fixtureId = "par";
  root.add(body);
  scene.add(root);
  scene.updateMatrixWorld();
  const canvas = { getBoundingClientRect: () => ({ left: 0, top: 0, width: 200, height: 100 }) } as HTMLCanvasElement;
  const light = { fixture: { id: "par", hidden: false }, visual: { pickables: [body] } };
  const host = { camera, canvas, scene, lights: () => [light], objects: () => null } as unknown as EditHost;
  // The page point of a stage point.
  const pageOf = (x: number, y: number, z: number) => {
    const p = new THREE.Vector3(x, y, z).project(camera);
    return [(p.x + 1) * 100, (1 - p.y) * 50] as const;
  };
  return { root, host, pageOf };
}

describe("picking what lies under the pointer", () => {
  it("finds a light moved since the stage last drew (its matrices not yet walked)", () => {
    const { root, host, pageOf } = stageOfOneLight();
    expect(pickAt(host, ...pageOf(0, 0, 0))).toBe("par");
    // Moved while no frame is drawn (the stage holds its frames while programs compile).
    root.position.set(3, 0, 0);
    expect(pickAt(host, ...pageOf(3, 0, 0))).toBe("par");
    expect(pickAt(host, ...pageOf(0, 0, 0))).toBeNull();
  });
});
