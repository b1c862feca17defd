import * as THREE from "three";
import { describe, expect, it } from "vitest";
import { ProgramQueue, type ProgramJob } from "./programQueue";

// A compiler whose tasks run when the test says, whose programs exist once compiled for the
// material's version and the lights of the moment, and whose clock moves only by compiling.
function setup(firstDrawsPerFrame = Infinity, firstDraw?: (job: ProgramJob) => boolean) {
  const tasks: (() => void)[] = [];
  const made = new Set<string>();
  const compiled: string[] = [];
  let clock = 0;
  const world = { lights: "2 spots" };
  const queue = new ProgramQueue({
    compile: (job) => {
      const key = `${job.material.name}@${job.material.version}/${world.lights}`;
      if (made.has(key)) {
        clock += 0.1;
        return false;
      }
      made.add(key);
      compiled.push(job.material.name);
      clock += 200;
      return true;
    },
    schedule: (task) => {
      tasks.push(task);
      return () => tasks.splice(tasks.indexOf(task), 1);
    },
    state: () => world.lights,
    now: () => clock,
    ...(firstDraw ? { firstDraw } : {}),
  }, firstDrawsPerFrame);
  const job = (name: string, ...hide: ProgramJob["hide"][number][]): ProgramJob => {
    const material = new THREE.MeshBasicMaterial({ name });
    return { object: new THREE.Mesh(undefined, material), material, hide };
  };
  const runTask = () => tasks.shift()?.();
  return { queue, tasks, compiled, world, job, runTask, made };
}

// What three programs show (two objects and a pass), as "111" when all three are drawn.
function threeShown() {
  const room = { visible: true };
  const bodies = { visible: true };
  const bloom = { enabled: true };
  return { room, bodies, bloom, state: () => [room.visible, bodies.visible, bloom.enabled].map(Number).join("") };
}

describe("compiling the stage's programs one per task", () => {
  it("compiles one new program per task, in the order given, and tells when all are ready", () => {
    const { queue, tasks, compiled, job, runTask } = setup();
    const progress: boolean[] = [];
    queue.onProgress = (done) => progress.push(done);
    queue.add(["room", "bodies", "beams"].map((name) => job(name)));
    expect(compiled).toEqual([]);
    runTask();
    expect(compiled).toEqual(["room"]);
    runTask();
    runTask();
    expect(compiled).toEqual(["room", "bodies", "beams"]);
    expect(progress).toEqual([false, false, true]);
    expect(tasks).toHaveLength(0);
  });

  it("runs on through jobs whose program is already made, within one task", () => {
    const { queue, compiled, job, runTask, made } = setup();
    const cheap = [job("a"), job("b"), job("c")];
    for (const j of cheap) made.add(`${j.material.name}@${j.material.version}/2 spots`);
    queue.add([...cheap, job("new"), job("later")]);
    runTask();
    expect(compiled).toEqual(["new"]);
    expect(queue.pending).toBe(1);
  });

  it("draws with what is ready: what waits is left out of the frame, and shown again after it", () => {
    const { queue, job, runTask } = setup();
    const bodies = new THREE.Object3D();
    const alreadyHidden = new THREE.Object3D();
    alreadyHidden.visible = false;
    const bloom = { enabled: true };
    queue.add([job("room"), job("bodies", bodies, alreadyHidden), job("bloom", bloom)]);
    runTask();
    const seen: unknown[] = [];
    queue.drawReady(() => seen.push(bodies.visible, alreadyHidden.visible, bloom.enabled));
    expect(seen).toEqual([false, false, false]);
    expect([bodies.visible, alreadyHidden.visible, bloom.enabled]).toEqual([true, false, true]);
    runTask();
    seen.length = 0;
    queue.drawReady(() => seen.push(bodies.visible, bloom.enabled));
    expect(seen).toEqual([true, false]);
    // Restored even when the frame throws.
    expect(() =>
      queue.drawReady(() => {
        throw new Error("lost context");
      }),
    ).toThrow();
    expect(bloom.enabled).toBe(true);
  });

  it("queues a material again when its defines or the lights it is drawn with changed, not before", () => {
    const { queue, compiled, world, job, runTask } = setup();
    const room = job("room");
    queue.add([room]);
    runTask();
    expect(queue.add([room])).toBe(0);
    world.lights = "no spots";
    expect(queue.add([room])).toBe(1);
    runTask();
    room.material.needsUpdate = true;
    expect(queue.add([room, room])).toBe(1);
    runTask();
    expect(compiled).toEqual(["room", "room", "room"]);
  });

  it("drops a job whose compile throws and goes on with the rest", () => {
    const { queue, compiled, job, runTask } = setup();
    const broken = job("broken");
    Object.defineProperty(broken.material, "name", {
      get() {
        throw new Error("lost context");
      },
    });
    queue.add([broken, job("room")]);
    expect(() => runTask()).toThrow("lost context");
    expect(queue.isQueued(broken.material)).toBe(false);
    runTask();
    expect(compiled).toEqual(["room"]);
  });

  it("stops its tasks when cleared", () => {
    const { queue, tasks, job } = setup();
    queue.add([job("room"), job("beams")]);
    queue.clear();
    expect(tasks).toHaveLength(0);
    expect(queue.pending).toBe(0);
  });

  it("draws one new program a frame when told to, the others left out until their frame", () => {
    const { queue, job, runTask } = setup(1);
    const progress: boolean[] = [];
    queue.onProgress = (done) => progress.push(done);
    const { room, bodies, bloom, state } = threeShown();
    queue.add([job("room", room), job("bodies", bodies), job("bloom", bloom)]);
    runTask();
    runTask();
    runTask();
    // Every program made; none drawn yet.
    expect(progress).toEqual([false, false, true]);
    expect(queue.pending).toBe(3);
    const frames: string[] = [];
    const frame = () => queue.drawReady(() => frames.push(state()));
    frame();
    frame();
    frame();
    frame();
    expect(frames).toEqual(["100", "110", "111", "111"]);
    expect(queue.pending).toBe(0);
    // Each frame that drew a program for the first time asks for the next.
    expect(progress.slice(3)).toEqual([false, false, false]);
    expect([room.visible, bodies.visible, bloom.enabled]).toEqual([true, true, true]);
  });

  it("draws a pass's programs in one frame, as the pass shows them all", () => {
    const { queue, job, runTask } = setup(1);
    const bloom = { enabled: true };
    const room = { visible: true };
    queue.add([job("bloom blur", bloom), job("room", room), job("bloom mix", bloom)]);
    for (let i = 0; i < 3; i++) runTask();
    const frames: string[] = [];
    const frame = () => queue.drawReady(() => frames.push(`${Number(bloom.enabled)}${Number(room.visible)}`));
    frame();
    frame();
    expect(frames).toEqual(["10", "11"]);
  });

  it("draws every program at once after a flush", () => {
    const { queue, job } = setup(1);
    const room = { visible: true };
    const bodies = { visible: true };
    queue.add([job("room", room), job("bodies", bodies)]);
    queue.flush();
    expect(queue.pending).toBe(0);
    let seen = "";
    queue.drawReady(() => (seen = `${room.visible}/${bodies.visible}`));
    expect(seen).toBe("true/true");
  });

  it("draws each new program once out of sight in a task of its own, before the next compiles; one it cannot waits for a frame", () => {
    const steps: string[] = [];
    const { queue, compiled, job, runTask } = setup(1, (j) => {
      steps.push(`drawn ${j.material.name}`);
      return j.material.name !== "bloom";
    });
    const progress: boolean[] = [];
    queue.onProgress = (done) => progress.push(done);
    const { room, bodies, bloom, state } = threeShown();
    queue.add([job("room", room), job("bodies", bodies), job("bloom", bloom)]);
    runTask();
    // Made, not yet drawn: a frame leaves it out.
    let seen = "";
    queue.drawReady(() => (seen = state()));
    expect(seen).toBe("000");
    runTask();
    expect(steps).toEqual(["drawn room"]);
    expect(compiled).toEqual(["room"]);
    for (let i = 0; i < 4; i++) runTask();
    expect(steps).toEqual(["drawn room", "drawn bodies", "drawn bloom"]);
    expect(progress.at(-1)).toBe(true);
    // The room and the bodies are drawn whole at once; the bloom still comes by a frame.
    expect(queue.awaitingFrames).toBe(1);
    queue.drawReady(() => (seen = state()));
    expect(seen).toBe("111");
    expect(queue.pending).toBe(0);
  });
});
