// What each draw of the stage's frame costs, waited for one by one (a one-pixel read after
// each): frames are stepped with the frame loop paused for `ms`, each draw charged to its
// object's name, or its material's type and its nearest named parent's. Each wait costs a
// software renderer about a millisecond of its own, so a kind drawn in many calls reads
// dearer than it is: compare calls of one draw each. Self-contained, so that it runs as a
// page script.

export interface DrawCost {
  what: string;
  ms: number;
  draws: number;
  triangles: number;
}

export function measureDrawCosts(view: unknown, ms: number): { frames: number; costs: DrawCost[] } {
  type Obj = { name: string; type: string; parent: Obj | null };
  type Geometry = { index: { count: number } | null; attributes: { position?: { count: number } }; drawRange: { start: number; count: number } };
  type Material = { type: string; name: string };
  type Draw = (camera: unknown, scene: unknown, geometry: Geometry, material: Material, object: Obj, group: unknown) => void;
  const v = view as {
    renderer: { getContext(): WebGL2RenderingContext; renderBufferDirect: Draw };
    frames: { step(now: number, render?: boolean): void; setActive(active: boolean): void };
  };
  const gl = v.renderer.getContext();
  const pixel = new Uint8Array(4);
  const finish = () => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  const totals = new Map<string, DrawCost>();
  const original = v.renderer.renderBufferDirect;
  const nameOf = (o: Obj, material: Material) => {
    if (o.name) return o.name;
    let p = o.parent;
    while (p && !p.name) p = p.parent;
    return `${material.name || material.type} in ${p?.name ?? "(unnamed)"}`;
  };
  v.renderer.renderBufferDirect = function (camera, scene, geometry, material, object, group) {
    finish();
    const t0 = performance.now();
    original.call(this, camera, scene, geometry, material, object, group);
    finish();
    const key = nameOf(object, material);
    const entry = totals.get(key) ?? { what: key, ms: 0, draws: 0, triangles: 0 };
    entry.ms += performance.now() - t0;
    entry.draws++;
    const elements = geometry.index?.count ?? geometry.attributes.position?.count ?? 0;
    entry.triangles += Math.max(0, Math.min(elements, geometry.drawRange.start + geometry.drawRange.count) - geometry.drawRange.start) / 3;
    totals.set(key, entry);
  };
  v.frames.setActive(false);
  let frames = 0;
  let now = performance.now();
  try {
    for (let i = 0; i < 3; i++) v.frames.step((now += 16.7));
    totals.clear();
    const end = performance.now() + ms;
    while (performance.now() < end) {
      v.frames.step((now += 16.7));
      frames++;
    }
  } finally {
    v.renderer.renderBufferDirect = original;
    v.frames.setActive(true);
  }
  const costs = [...totals.values()].map((c) => ({ ...c, ms: c.ms / frames, draws: c.draws / frames, triangles: c.triangles / frames })).sort((a, b) => b.ms - a.ms);
  return { frames, costs };
}
