import { describe, expect, it } from "vitest";
import { pathSegments } from "./pointPaths";

type V3 = [number, number, number];

describe("movement path segments", () => {
  // Eight samples round a square on the back wall and floor: the corner samples fold the path.
  const ring: V3[] = Array.from({ length: 8 }, (_, k) => [Math.cos((k / 8) * 2 * Math.PI), 0, Math.sin((k / 8) * 2 * Math.PI)]);

  it("joins every second sample to the one two on, wrapping", () => {
    const segments = pathSegments(ring, ring.map(() => false));
    expect(segments).toHaveLength(4);
    expect(segments[3].to).toEqual(ring[0]);
  });

  it("leaves out a piece whose middle sample lies off its chord, and one with a missing sample", () => {
    const folded = ring.map((p, k): V3 | null => (k === 3 ? [p[0], 2, p[2]] : k === 6 ? null : p));
    const segments = pathSegments(folded, ring.map(() => false));
    expect(segments.map((s) => s.from)).toEqual([ring[0]]);
  });

  it("marks a piece past the range when any of its samples is", () => {
    const past = ring.map((_, k) => k === 3);
    expect(pathSegments(ring, past).map((s) => s.past)).toEqual([false, true, false, false]);
  });
});
