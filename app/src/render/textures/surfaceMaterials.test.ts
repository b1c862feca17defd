import { describe, expect, it } from "vitest";
import { SURFACE_MATERIALS, generateTexels } from "./surfaceMaterials";
import { SurfaceTextures } from "./surfaceTextures";

describe("procedural surface textures", () => {
  it.each(Object.keys(SURFACE_MATERIALS))("%s makes a tiling albedo and a valid normal picture", (name) => {
    const t = generateTexels(name, true, null)!;
    const m = SURFACE_MATERIALS[name];
    expect([t.width, t.height]).toEqual([m.px[0] / 2, m.px[1] / 2]);
    expect(t.albedo.length).toBe(t.width * t.height * 4);
    expect(t.mean).toBeGreaterThan(0.02);
    expect(t.mean).toBeLessThan(1);
    for (let i = 0; i < t.normal.length; i += 4 * 97) {
      const n = [t.normal[i], t.normal[i + 1], t.normal[i + 2]].map((b) => (b - 127.5) / 127.5);
      expect(Math.hypot(...n)).toBeCloseTo(1, 1);
      expect(n[2]).toBeGreaterThan(0); // normals face out of the surface
    }
  });

  it("fits paneling to a 4.5 m wall with the crown moulding at its top", () => {
    const t = generateTexels("paneling", true, 4.5)!;
    expect(t.tileM).toEqual([1.6, 4.5]);
    const m = SURFACE_MATERIALS.paneling;
    expect(m.sample(0.8, 4.4, t.tileM).height).toBeGreaterThan(0.01); // in the crown
    expect(m.sample(0.8, 5.9, [1.6, 6]).height).toBeGreaterThan(0.01);
  });

  it("generates a texture once for two rooms in a row and fills it without a worker", async () => {
    const cache = new SurfaceTextures(() => null);
    cache.beginRound();
    const a = cache.request("brick", true, null)!;
    cache.endRound();
    cache.beginRound();
    const b = cache.request("brick", true, null)!;
    cache.endRound();
    expect(b).toBe(a);
    expect(a.filling).toBe(true);
    // Every level is given, before and after the texels come: the driver makes none.
    const levels = () => [a.albedo, a.normal].map((t) => (t.generateMipmaps ? 0 : t.mipmaps.length));
    expect(levels()).toEqual([9, 9]); // 256 × 256 down to 1 × 1
    await new Promise((r) => setTimeout(r, 0));
    expect(a.filling).toBe(false);
    expect(a.mean).toBeLessThan(1);
    expect(levels()).toEqual([9, 9]);
    expect(a.albedo.image.data).toBe((a.albedo.mipmaps[0] as { data: Uint8Array }).data);
    cache.dispose();
  });

  it("drops one-off wall heights when no room uses them, keeps stock ones", () => {
    const cache = new SurfaceTextures(() => null);
    cache.beginRound();
    cache.request("paneling", true, 4.5);
    cache.request("paneling", true, 7.3);
    cache.endRound();
    cache.beginRound();
    cache.endRound();
    expect(cache.size).toBe(1);
    cache.dispose();
  });

  it("divides a surface's colour by the mean albedo so it shows its colour on average", async () => {
    const THREE = await import("three");
    const cache = new SurfaceTextures(() => null);
    const texture = cache.request("deck", true, null)!;
    const material = new THREE.MeshLambertMaterial();
    cache.tint(texture, material, new THREE.Color(0.4, 0.2, 0.1));
    expect(material.color.r).toBeCloseTo(0.4, 6); // placeholder mean is 1
    await new Promise((r) => setTimeout(r, 0));
    expect(material.color.r * texture.mean).toBeCloseTo(0.4, 6);
    cache.dispose();
  });
});
