import * as THREE from "three";
import { describe, expect, it, vi } from "vitest";
import { GoboTexture } from "../../library/pictures/goboTexture";
import { POINT_SLOTS, RoomLights, SPOT_SLOTS, blankPicture, goboSlotsFor } from "./roomLights";

function lit(pool: RoomLights) {
  return pool.spots.map((l) => ({ intensity: l.intensity, map: l.map }));
}

describe("room lights", () => {
  it("lights the room with the strongest requests only, in a pool whose size never changes", () => {
    const pool = new RoomLights(2);
    const requests = Array.from({ length: 30 }, (_, i) => {
      const r = pool.request("spot");
      r.intensity = i + 1;
      return r;
    });
    pool.assign();
    expect(pool.spots).toHaveLength(SPOT_SLOTS);
    expect(pool.points).toHaveLength(POINT_SLOTS);
    expect(lit(pool).map((l) => l.intensity).sort((a, b) => a - b)).toEqual([23, 24, 25, 26, 27, 28, 29, 30]);
    // A request that stays among the strongest keeps its light from frame to frame.
    const before = requests[29].slot;
    requests[0].intensity = 100;
    pool.assign();
    expect(requests[29].slot).toBe(before);
    expect(requests[22].slot).toBe(-1);
    expect(requests[0].slot).toBeGreaterThanOrEqual(0);
  });

  it("projects pictures only through as many lights as texture units allow, the strongest first", () => {
    expect(goboSlotsFor(16)).toBe(4);
    expect(goboSlotsFor(8)).toBe(0);
    const pool = new RoomLights(2);
    const pictures = Array.from({ length: 3 }, () => new THREE.Texture());
    const plain = pool.request("spot");
    plain.intensity = 50;
    const gobos = pictures.map((map, i) => {
      const r = pool.request("spot");
      r.intensity = 10 + i;
      r.map = map;
      return r;
    });
    pool.assign();
    expect(new Set(lit(pool).slice(0, 2).map((l) => l.map))).toEqual(new Set([pictures[1], pictures[2]]));
    expect(gobos[0].slot).toBeGreaterThanOrEqual(2);
    expect(plain.slot).toBeGreaterThanOrEqual(2);
    // Slots that project keep a picture even when unused: the programs never change.
    for (const r of [plain, ...gobos]) r.intensity = 0;
    pool.assign();
    expect(lit(pool).every((l) => l.intensity === 0)).toBe(true);
    expect(lit(pool).filter((l) => l.map !== null)).toHaveLength(2);
  });

  it("gives released and hidden requests no light", () => {
    const pool = new RoomLights(0);
    const a = pool.request("point");
    a.intensity = 5;
    pool.assign();
    expect(pool.points.some((l) => l.intensity === 5)).toBe(true);
    pool.release(a);
    pool.assign();
    expect(pool.points.every((l) => l.intensity === 0)).toBe(true);
    const b = pool.request("spot");
    b.intensity = 5;
    pool.setHidden(true);
    pool.assign();
    expect(pool.group.visible).toBe(false);
    expect(pool.spots.every((l) => l.intensity === 0)).toBe(true);
  });

  // A software renderer makes a lit surface's machine code per kind of picture in each slot:
  // a blank sampled unlike the gobos would make every mix of slots a program of its own.
  it("fills a slot without a gobo with a white picture sampled as the gobos' pictures are", () => {
    const blank = blankPicture();
    // No canvas in this test's runtime: the gobo's picture is only measured, never painted.
    vi.stubGlobal("OffscreenCanvas", class { constructor(readonly width: number, readonly height: number) {} });
    const gobo = new GoboTexture().light;
    vi.unstubAllGlobals();
    const size = (t: THREE.Texture) => t.image as { width: number; height: number };
    const sampling = (t: THREE.Texture) => ({
      colorSpace: t.colorSpace,
      format: t.format,
      type: t.type,
      wrap: [t.wrapS, t.wrapT],
      filters: [t.minFilter, t.magFilter],
      mipmapped: t.generateMipmaps || t.mipmaps.length > 1,
      powerOfTwo: THREE.MathUtils.isPowerOfTwo(size(t).width) && THREE.MathUtils.isPowerOfTwo(size(t).height),
      levels: Math.min(size(t).width, size(t).height) > 1,
    });
    expect(sampling(blank)).toEqual(sampling(gobo));
    expect([...(blank.image as { data: Uint8Array }).data].every((v) => v === 255)).toBe(true);
  });
});
