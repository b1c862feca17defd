import * as THREE from "three";
import { describe, expect, it } from "vitest";
import { genericStage, roomOf, type SpaceDefinition } from "../../show/space";
import { DmxHitDetector } from "./revealCurve";
import { RevealRun } from "./revealRun";
import { DIRECTOR, ShowDirector, poseAlong, type StageFraming } from "./showDirector";

// A small seeded source (Park-Miller), so every run plays the same shots.
function seeded(seed: number): () => number {
  let s = seed;
  return () => ((s = (s * 16807) % 2147483647) - 1) / 2147483646;
}

const FRAME = 1 / 60;

// Runs a reveal at 60 frames a second with the DMX totals a function gives at each time.
function reveal(totalAt: (t: number) => number | null, moveCamera = true) {
  const run = new RevealRun(moveCamera);
  run.begin(0);
  let version = 0;
  let last: number | null = null;
  for (let t = 0; t <= 10; t += FRAME) {
    const total = totalAt(t);
    if (total !== null && total !== last) version++;
    last = total;
    const frame = run.step(t, { version, total: () => total ?? 0 });
    if (frame.done) return { drop: run.dropAt, doneAt: t, frame };
  }
  return { drop: run.dropAt, doneAt: null, frame: null };
}

describe("reveal", () => {
  it("lights up at 2.1 s without DMX and pushes to the front view by 7.3 s", () => {
    const r = reveal(() => null);
    expect(r.drop).toBeCloseTo(2.1, 1);
    expect(r.doneAt!).toBeGreaterThan(7.25);
    expect(r.doneAt!).toBeLessThan(7.35);
    expect(r.frame).toMatchObject({ exposure: 1, haze: 1, bloom: 1, push: 1 });
  });

  it.each([
    ["at 0.7 s counts", 0.7, 0.7],
    ["at 0.3 s is too early and waits for 2.1 s", 0.3, 2.1],
  ])("takes a summed DMX jump from 2000 to 4000 %s", (_what, at, drop) => {
    const r = reveal((t) => (t < at ? 2000 : 4000));
    expect(r.drop).toBeCloseTo(drop, 1);
  });

  it("is dark before the drop and swells haze and bloom after it, without a push when the camera stays", () => {
    const run = new RevealRun(false);
    run.begin(0);
    const pulse = { version: 0, total: () => 0 };
    const dark = run.step(0.5, pulse);
    expect(dark.exposure).toBeCloseTo(0.03, 9);
    expect(dark).toMatchObject({ haze: 1, cut: false });
    expect(run.step(0.6, pulse).haze).toBe(0);
    expect(run.step(2.1, pulse).exposure).toBeCloseTo(0.03, 9);
    const peak = run.step(2.1 + 1.2, pulse);
    expect(peak.haze).toBeCloseTo(1.35, 6);
    expect(peak.push).toBe(0);
    expect(run.step(2.1 + 3.49, pulse).done).toBe(false);
    expect(run.step(2.1 + 3.51, pulse).done).toBe(true);
  });

  it("detects a hit only as a jump of 1.6 times and 1020 above the running level", () => {
    const d = new DmxHitDetector();
    expect([d.feed(2000), d.feed(3000), d.feed(5200)]).toEqual([false, false, true]);
  });
});

// Random rooms with a rig on a truss and a booth, and obstacles, for the director.
function randomRoom(random: () => number): { framing: StageFraming; space: SpaceDefinition } {
  const width = 8 + random() * 20;
  const depth = 8 + random() * 20;
  const height = 3.2 + random() * 5;
  const roofless = random() < 0.25;
  const space: SpaceDefinition = { ...genericStage, widthM: width, depthM: depth, heightM: height, roof: roofless ? "none" : "flat" };
  const room = roomOf(space);
  const lights: THREE.Box3[] = [];
  const n = 2 + Math.floor(random() * 10);
  for (let i = 0; i < n; i++) {
    const x = (random() - 0.5) * Math.min(width - 2, 6);
    const y = random() < 0.6 ? Math.min(height - 0.5, 2.8) : 0.1;
    lights.push(new THREE.Box3().setFromCenterAndSize(new THREE.Vector3(x, y, room.backZ + 1.1), new THREE.Vector3(0.3, 0.3, 0.3)));
  }
  const stage = new THREE.Box3(new THREE.Vector3(-2.8, 0, room.backZ + 0.9), new THREE.Vector3(2.8, 3.1, room.backZ + 1.3));
  const booth = new THREE.Box3(new THREE.Vector3(-1, 0, room.backZ + 2), new THREE.Vector3(1, 1, room.backZ + 2.8));
  const obstacles = [booth];
  for (let i = 0; i < 4; i++) {
    const x = (random() - 0.5) * (width - 3);
    const z = room.backZ + 4 + random() * (depth - 5);
    obstacles.push(new THREE.Box3(new THREE.Vector3(x - 0.9, 0, z - 0.9), new THREE.Vector3(x + 0.9, 0.76, z + 0.9)));
  }
  return { framing: { stage: stage.union(booth), lights, obstacles, room }, space };
}

describe("show director", () => {
  it("keeps every pose inside the room and clear of obstacles, and never plays two tight shots running in the first pass", () => {
    const random = seeded(7);
    for (let r = 0; r < 12; r++) {
      const { framing } = randomRoom(random);
      const director = new ShowDirector(seeded(100 + r));
      const position = new THREE.Vector3(0, 1.7, 8);
      const target = new THREE.Vector3(0, 1.5, -2);
      director.begin(framing, 16 / 9, 0, position, target);
      const shots: { kind: string; pass: number }[] = [];
      let shot = director.shot;
      const room = framing.room;
      const grown = [...framing.lights, ...framing.obstacles].map((b) => b.clone().expandByScalar(DIRECTOR.clearM - 0.01));
      for (let now = 0; now < 120; now += 0.25) {
        director.update(now, Math.floor(now) % 7 === 0, 16 / 9, position, target);
        if (director.shot !== shot) {
          shot = director.shot;
          shots.push({ kind: shot!.kind, pass: director.pass });
        }
        expect(Math.abs(position.x)).toBeLessThanOrEqual(room.halfWidth - 0.39);
        expect(position.z).toBeGreaterThanOrEqual(room.backZ + 0.39);
        expect(position.z).toBeLessThanOrEqual(room.frontZ - 0.39);
        expect(position.y).toBeGreaterThanOrEqual(0.99);
        if (director.shot!.from !== director.shot!.to) expect(grown.some((b) => b.containsPoint(position))).toBe(false);
      }
      expect(shots.length).toBeGreaterThan(5);
      const tight = (k: string) => k === "low" || k === "detail";
      for (let i = 1; i < shots.length; i++) {
        if (shots[i].pass > 0) expect(shots[i].kind).not.toBe(shots[i - 1].kind);
        if (tight(shots[i].kind) && tight(shots[i - 1].kind)) expect(shots[i].pass).not.toBe(1);
      }
    }
  }, 30_000);

  it("never plays a tele shot in a room too short for one", () => {
    const random = seeded(3);
    for (let r = 0; r < 10; r++) {
      const { framing } = randomRoom(random);
      const room = { ...framing.room, frontZ: framing.room.backZ + 7 };
      const director = new ShowDirector(seeded(500 + r));
      const position = new THREE.Vector3(0, 1.7, 2);
      const target = new THREE.Vector3(0, 1.5, -2);
      director.begin({ ...framing, room }, 16 / 9, 0, position, target);
      for (let now = 0; now < 200; now += 0.5) {
        director.update(now, true, 16 / 9, position, target);
        expect(director.shot!.kind).not.toBe("tele");
      }
    }
  });

  it("moves an arc shot around its target at a steady distance", () => {
    const from = { position: new THREE.Vector3(3, 2, 0), target: new THREE.Vector3(), fov: 50 };
    const to = { position: new THREE.Vector3(0, 2, 3), target: new THREE.Vector3(), fov: 40 };
    const mid = poseAlong(from, to, 0.5, true);
    expect(mid.position.distanceTo(mid.target)).toBeCloseTo(from.position.length(), 9);
    expect(mid.fov).toBe(45);
  });
});
