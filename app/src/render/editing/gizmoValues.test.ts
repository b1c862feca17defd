import * as THREE from "three";
import { describe, expect, it } from "vitest";
import { fixtureRotation, objectTransform, type RollKind } from "./gizmoValues";

const rad = THREE.MathUtils.degToRad;
const quat = (x: number, y: number, z: number) => new THREE.Quaternion().setFromEuler(new THREE.Euler(rad(x), rad(y), rad(z), "YXZ"));
const axisOf = (r: number[], local: THREE.Vector3) => local.clone().applyQuaternion(quat(r[0], r[1], r[2]));

describe("reported rotations", () => {
  it.each<[string, RollKind, [number, number, number], number, [number, number, number]]>([
    ["an upright uplight rolled 10°, turned near 30°", "uplight", [0, 0, 10], 30, [-10, 90, 0]],
    ["an upright uplight rolled 10°, turned near −30°", "uplight", [0, 0, 10], -30, [10, -90, 0]],
    ["an effect rolled 10° keeps its tilt and turn", "effect", [15, 40, 10], 40, [15, 40, 0]],
    ["a moving head keeps its roll", "other", [0, 20, 10], 20, [0, 20, 10]],
    ["a roll under half a degree stays", "uplight", [10, 20, 0.2], 20, [10, 20, 0]],
  ])("%s", (_, kind, euler, previousTurn, expected) => {
    expect(fixtureRotation(quat(...euler), kind, previousTurn)).toEqual(expected);
  });

  it("folds a roll into a tilt and turn that point an uplight the same way", () => {
    const q = quat(20, 30, 0).multiply(new THREE.Quaternion().setFromAxisAngle(new THREE.Vector3(0, 0, 1), rad(10)));
    const r = fixtureRotation(q, "uplight", 30);
    expect(r[2]).toBe(0);
    const before = new THREE.Vector3(0, 1, 0).applyQuaternion(q);
    expect(axisOf(r, new THREE.Vector3(0, 1, 0)).distanceTo(before)).toBeLessThan(0.01);
  });

  it("reports objects to the centimetre and half degree, never below the floor", () => {
    expect(objectTransform(new THREE.Vector3(1.234, -0.2, -0.005), rad(91.3))).toEqual({ position: [1.23, 0, 0], rotation: [0, 91.5, 0] });
    expect(objectTransform(new THREE.Vector3(0, 0.5, 0), rad(-190))).toEqual({ position: [0, 0.5, 0], rotation: [0, 170, 0] });
  });
});
