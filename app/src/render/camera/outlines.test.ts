import { describe, expect, it } from "vitest";
import * as THREE from "three";
import { IDENTIFY_COLOR, Outlines, SELECTION_COLOR, bodyBox, identifyPhase } from "./outlines";

// A fixture-like item: a 0.2 m housing at (1, 3, 0) with a long additive beam below it.
function fixture(): THREE.Group {
  const root = new THREE.Group();
  root.position.set(1, 3, 0);
  root.add(new THREE.Mesh(new THREE.BoxGeometry(0.2, 0.2, 0.2), new THREE.MeshStandardMaterial()));
  const beam = new THREE.Mesh(new THREE.CylinderGeometry(0.1, 1, 6), new THREE.MeshBasicMaterial({ blending: THREE.AdditiveBlending }));
  beam.position.y = -3;
  root.add(beam);
  return root;
}

function outlinesOf(items: Record<string, THREE.Object3D>) {
  const outlines = new Outlines((id) => items[id] ?? null);
  const [selectionBox] = outlines.group.children as THREE.LineSegments[];
  const colour = () => (selectionBox.material as THREE.LineBasicMaterial).color.getHex();
  return { outlines, selectionBox, colour };
}

describe("identify blink", () => {
  it.each([
    [0, "shown"],
    [159, "shown"],
    [160, "hidden"],
    [319, "hidden"],
    [320, "shown"],
    [1599, "hidden"],
    [1600, "over"],
  ] as const)("at %i ms after the start at clock 0 the box is %s", (t, phase) => {
    expect(identifyPhase(t, 0)).toBe(phase);
  });

  it("follows the clock's slots, not the start time", () => {
    expect(identifyPhase(170, 100)).toBe("hidden");
    expect(identifyPhase(1650, 100)).toBe("shown");
    expect(identifyPhase(1700, 100)).toBe("over");
  });

  it("blinks the box around the fixture's housing in gold, then returns to the selection's look", () => {
    const { outlines, selectionBox, colour } = outlinesOf({ a: fixture() });
    outlines.identify("a");
    outlines.update(10_000);
    expect(selectionBox.visible).toBe(true);
    expect(colour()).toBe(IDENTIFY_COLOR);
    // The beam is light, not body: the box is the housing's, grown by 4 cm.
    expect(selectionBox.position.toArray()).toEqual([1, 3, 0]);
    selectionBox.scale.toArray().forEach((v) => expect(v).toBeCloseTo(0.28, 6));
    outlines.update(10_000 + 160);
    expect(selectionBox.visible).toBe(false);
    outlines.update(10_000 + 1600);
    expect(outlines.identifying).toBeNull();
    expect(selectionBox.visible).toBe(false);
    expect(colour()).toBe(SELECTION_COLOR);
  });

  it("comes back to the selected item after the blink", () => {
    const items = { a: fixture(), b: fixture() };
    items.b.position.set(-2, 1, 0);
    const { outlines, selectionBox, colour } = outlinesOf(items);
    outlines.select("b");
    outlines.identify("a");
    outlines.update(0);
    expect(selectionBox.position.x).toBe(1);
    outlines.update(2000);
    expect(colour()).toBe(SELECTION_COLOR);
    expect(selectionBox.visible).toBe(true);
    expect(selectionBox.position.x).toBe(-2);
  });

  it("ends when the identified fixture leaves the show", () => {
    const items: Record<string, THREE.Object3D> = { a: fixture() };
    const { outlines, selectionBox } = outlinesOf(items);
    outlines.identify("a");
    outlines.update(0);
    delete items.a;
    outlines.update(16);
    expect(outlines.identifying).toBeNull();
    expect(selectionBox.visible).toBe(false);
  });
});

describe("preview outlines", () => {
  it("boxes each previewed item, grown by 6 cm, and drops boxes of items that are gone", () => {
    const items: Record<string, THREE.Object3D> = { a: fixture(), b: fixture() };
    const { outlines } = outlinesOf(items);
    outlines.setPreview(["a", "b", "missing"]);
    expect(outlines.previewShown).toBe(2);
    const box = outlines.group.children[1] as THREE.LineSegments;
    box.scale.toArray().forEach((v) => expect(v).toBeCloseTo(0.32, 6));
    delete items.b;
    outlines.update(0);
    expect(outlines.previewShown).toBe(1);
    outlines.setPreview([]);
    expect(outlines.previewShown).toBe(0);
  });

  it("boxes an item without a body as a 0.3 m cube around its origin", () => {
    const empty = new THREE.Group();
    empty.position.set(0, 2, 0);
    expect(bodyBox(empty).isEmpty()).toBe(true);
    const { outlines } = outlinesOf({ e: empty });
    outlines.setPreview(["e"]);
    const box = outlines.group.children[1] as THREE.LineSegments;
    expect(box.position.toArray()).toEqual([0, 2, 0]);
    box.scale.toArray().forEach((v) => expect(v).toBeCloseTo(0.42, 6));
  });
});
