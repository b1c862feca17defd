import { describe, expect, it } from "vitest";
import { GoboPicturePool, type GoboPicture } from "./sharedGobos";
import type { GoboState } from "./goboCanvas";

class FakePicture implements GoboPicture {
  composed: number[] = [];
  disposed = 0;
  update(state: GoboState): boolean {
    this.composed.push(state.rotatingDeg);
    return true;
  }
  dispose(): void {
    this.disposed++;
  }
}

const at = (rotatingDeg: number): GoboState => ({ fixed: "open", fixedDeg: 0, rotating: "dots", rotatingDeg, facets: 0, prismDeg: 0, prismSpread: 0 });

function poolOf() {
  const made: FakePicture[] = [];
  const pool = new GoboPicturePool(() => {
    const picture = new FakePicture();
    made.push(picture);
    return picture;
  });
  return { pool, made };
}

describe("shared gobo pictures", () => {
  it("composes one picture for heads turning in step, frame after frame", () => {
    const { pool, made } = poolOf();
    const heads = Array.from({ length: 50 }, () => pool.holder());
    for (let deg = 0; deg < 10; deg++) {
      const pictures = new Set(heads.map((h) => h.take(at(deg))));
      expect(pictures.size).toBe(1);
    }
    expect(pool.size).toBe(1);
    expect(made.flatMap((p) => p.composed).sort((x, y) => x - y)).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9]);
    // Old pictures were handed back and reused, not made anew each degree.
    expect(made.length).toBeLessThanOrEqual(2);
  });

  it("keeps heads apart whose wheels differ, and recomposes a head's own picture in place", () => {
    const { pool, made } = poolOf();
    const a = pool.holder();
    const b = pool.holder();
    const pa = a.take(at(0));
    const pb = b.take(at(90));
    expect(pa).not.toBe(pb);
    expect(a.take(at(1))).toBe(pa);
    expect(pa.composed).toEqual([0, 1]);
    expect(b.take(at(1))).toBe(pa);
    expect(pool.size).toBe(1);
    expect(pb.disposed).toBe(1);
    expect(made).toHaveLength(2);
  });

  it("disposes a picture once its last head lets go", () => {
    const { pool } = poolOf();
    const a = pool.holder();
    const b = pool.holder();
    const picture = a.take(at(5));
    b.take(at(5));
    a.release();
    expect(picture.disposed).toBe(0);
    b.release();
    b.release();
    expect(picture.disposed).toBe(1);
    expect(pool.size).toBe(0);
  });
});
