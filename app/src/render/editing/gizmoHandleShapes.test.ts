import { describe, expect, it } from "vitest";
import * as THREE from "three";
import { knobCentre, pickHandle, type HandleView } from "./gizmoHandleShapes";

const v = (x: number, y: number, z: number) => new THREE.Vector3(x, y, z);

// A view from the front and above, unless a case says otherwise.
const translate = (over: Partial<HandleView> = {}): HandleView => ({
  mode: "translate",
  shown: { x: true, y: true, z: true, floor: true },
  eye: v(0, 0.6, 0.8),
  dragging: false,
  ...over,
});
const rotate = (over: Partial<HandleView> = {}): HandleView => ({ ...translate(over), mode: "rotate", ...over });

// A ray straight down through (x, z) of the gizmo's frame, or straight along -z through (x, y).
const down = (x: number, z: number) => [v(x, 5, z), v(0, -1, 0)] as const;
const back = (x: number, y: number) => [v(x, y, 5), v(0, 0, -1)] as const;

describe("picking the gizmo's handles", () => {
  it.each([
    ["the x shaft, dead on", translate(), back(0.4, 0), "X"],
    ["the x shaft, a little off", translate(), back(0.4, 0.09), "X"],
    ["beside the x shaft, too far off", translate(), back(0.4, 0.14), null],
    ["the x button", translate(), back(0.6, 0.05), "X"],
    ["just past the x button", translate(), back(0.7, 0), null],
    ["the y shaft", translate(), back(0.02, 0.4), "Y"],
    ["the floor disc", translate(), down(0.05, 0.05), "XZ"],
    ["the floor disc's edge", translate(), down(0.1, 0.1), "XZ"],
    // Seen from straight above, y points at the camera: its arrow is hidden and not taken.
    ["an end-on axis", translate({ eye: v(0, 1, 0) }), back(0, 0.4), null],
    ["the y arc", rotate(), down(0, -0.5), "Y"],
    ["a hidden handle", translate({ shown: { x: false, y: true, z: true, floor: false } }), back(0.4, 0), null],
  ] as const)("%s", (_, view, [origin, direction], expected) => {
    expect(pickHandle(view, origin, direction)).toBe(expected);
  });

  it("keeps an end-on axis while it is being dragged", () => {
    const [origin, direction] = back(0, 0.4);
    expect(pickHandle(translate({ eye: v(0, 1, 0), dragging: true }), origin, direction)).toBe("Y");
  });

  it("gives a knob precedence over an arc under it", () => {
    // From above, the x knob lies just inside the y circle: a ray between the two meets both.
    const view = rotate({ eye: v(0, 1, 0.05) });
    const knob = knobCentre("X", view.eye);
    const [origin, direction] = down(0, knob.z + 0.07);
    expect(pickHandle({ ...view, shown: { x: false, y: true, z: false, floor: false } }, origin, direction)).toBe("Y");
    expect(pickHandle(view, origin, direction)).toBe("X");
  });

  it("puts the tilt knob on the side of its arc that faces the camera", () => {
    expect(knobCentre("X", v(0, 0.5, 0.8)).z).toBeGreaterThan(0);
    expect(knobCentre("X", v(0, 0.5, -0.8)).z).toBeLessThan(0);
  });
});
