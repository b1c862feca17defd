import * as THREE from "three";
import { describe, expect, it } from "vitest";
import { VertexBatch } from "./glowBatches";

describe("a batch of many fixtures' glowing vertices", () => {
  it("draws the shown runs one after another, growing past its first size, and forgets removed runs", () => {
    const batch = new VertexBatch(true);
    const runs = [0, 1, 2].map(() => batch.add(200));
    runs.forEach((run, k) => {
      for (let i = 0; i < 150; i++) run.put(i, k, i, 0, k / 10, 0, 0);
      run.size.fill(k + 1, 0, 150);
      run.count = 150;
    });
    runs[1].shown = false;
    batch.sync();
    const position = batch.geometry.getAttribute("position") as THREE.BufferAttribute;
    const size = batch.geometry.getAttribute("size") as THREE.BufferAttribute;
    expect(batch.geometry.drawRange.count).toBe(300);
    // The third run follows the first straight away, its own sizes with it.
    expect([position.getX(149), position.getY(149), position.getX(150), position.getY(150)]).toEqual([0, 149, 2, 0]);
    expect([size.getX(149), size.getX(150)]).toEqual([1, 3]);
    runs[0].remove();
    runs[1].shown = true;
    batch.sync();
    expect(batch.geometry.drawRange.count).toBe(300);
    expect(batch.geometry.getAttribute("position").getX(0)).toBe(1);
  });
});
