import type * as THREE from "three";

// The stage's shader programs, compiled one per task instead of all at once in a frame: on a
// software renderer one program costs tens to hundreds of milliseconds, a stage's worth several
// seconds in which the page would answer nothing. Jobs run in the order given (what the
// picture needs most first); meanwhile a frame draws what is ready, the rest of it left out.

export interface ProgramJob {
  // What the program is compiled for: an object that wears the material (its lights, its
  // instancing and its attributes are part of the program).
  readonly object: THREE.Object3D;
  readonly material: THREE.Material;
  // What a frame leaves out while the program is not ready (objects, passes).
  readonly hide: readonly { visible?: boolean; enabled?: boolean }[];
  // Drawn straight onto the canvas as a scene of its own (the marks over the picture), not
  // into the passes' picture with the stage's lights.
  readonly onCanvas?: boolean;
}

export interface ProgramCompiler {
  // Compiles the job's program (when it has none yet); true when that made a new program.
  compile(job: ProgramJob): boolean;
  // Runs `task` later, in a task of its own; returns a cancel.
  schedule(task: () => void): () => void;
  // What the program of a material depends on besides the material (the lights it sees).
  state(material: THREE.Material): string;
  // Now, in ms, to bound the cheap jobs one task runs.
  now(): number;
  // Draws the job's new program once where nothing shows it, in a task of its own, so that no
  // frame pays for its first draw; false where it cannot (a frame then draws it first).
  firstDraw?(job: ProgramJob): boolean;
}

// How many programs a frame draws for the first time, on a software renderer: llvmpipe makes a
// program's machine code (or reads it from Mesa's cache) in its first draw, 30-50 ms each with
// the cache warm, seconds without; a frame that met them all at once held the page that long.
export const FIRST_DRAWS_PER_FRAME_SOFTWARE = 1;

// Jobs that only find their program already made cost little: a task runs on through them for
// this long, and stops after the first job that made a program.
const TASK_MS = 8;

export class ProgramQueue {
  private readonly jobs: ProgramJob[] = [];
  private readonly queued = new Map<THREE.Material, ProgramJob>();
  // Jobs whose program was made and has not been drawn yet, when a frame draws only so many
  // programs for the first time (`firstDrawsPerFrame`); the others wait as queued jobs do.
  private readonly fresh: ProgramJob[] = [];
  // Jobs whose program was made and waits for its first draw out of sight (`firstDraw`).
  private readonly unseen: ProgramJob[] = [];
  // The state each material's program was last compiled for.
  private readonly compiledFor = new WeakMap<THREE.Material, string>();
  private cancel: (() => void) | null = null;
  // After each job that made a program, once every job is compiled (true), and after a frame
  // drew programs for the first time.
  onProgress: (done: boolean) => void = () => {};

  constructor(
    private readonly compiler: ProgramCompiler,
    private readonly firstDrawsPerFrame = Infinity,
  ) {}

  // Programs still to compile or to draw for the first time.
  get pending(): number {
    return this.jobs.length + this.unseen.length + this.fresh.length;
  }

  // Programs that only a frame can bring on (drawn there for the first time).
  get awaitingFrames(): number {
    return this.fresh.length;
  }

  isReady(material: THREE.Material): boolean {
    return this.compiledFor.get(material) === this.key(material);
  }

  // Whether the material's job still waits in the queue.
  isQueued(material: THREE.Material): boolean {
    return this.queued.has(material);
  }

  // Adds the jobs whose material has no program for its present state, after those queued.
  add(jobs: Iterable<ProgramJob>): number {
    let added = 0;
    for (const job of jobs) {
      if (this.queued.has(job.material) || this.isReady(job.material)) continue;
      this.queued.set(job.material, job);
      this.jobs.push(job);
      added++;
    }
    if (this.jobs.length > 0 && !this.cancel) this.cancel = this.compiler.schedule(this.run);
    return added;
  }

  // Draws with what is ready: everything a queued job hides is left out meanwhile.
  drawReady(draw: () => void): void {
    if (this.pending === 0) return draw();
    const shown = this.takeFresh();
    const hidden: { what: { visible?: boolean; enabled?: boolean }; key: "visible" | "enabled" }[] = [];
    for (const job of [...this.jobs, ...this.unseen, ...this.fresh]) {
      for (const what of job.hide) {
        const key = "enabled" in what ? "enabled" : "visible";
        if (what[key] !== true) continue;
        what[key] = false;
        hidden.push({ what, key });
      }
    }
    try {
      draw();
    } finally {
      for (const { what, key } of hidden) what[key] = true;
    }
    // The next frame draws the next new program, and one more presents the last.
    if (shown.length > 0) this.onProgress(false);
  }

  // The new programs this frame draws first: so many, with every other whose job shows the same
  // thing (a pass's several programs are drawn together or not at all).
  private takeFresh(): ProgramJob[] {
    const shown = this.fresh.splice(0, this.firstDrawsPerFrame);
    const targets = new Set(shown.flatMap((job) => job.hide));
    for (let i = this.fresh.length - 1; i >= 0; i--) {
      if (this.fresh[i].hide.some((what) => targets.has(what))) shown.push(...this.fresh.splice(i, 1));
    }
    return shown;
  }

  // Runs every job at once (a manual stage, a frame that cannot wait).
  flush(): void {
    while (this.jobs.length > 0) this.runOne(false);
    this.unseen.length = 0;
    this.fresh.length = 0;
    this.stop();
  }

  stop(): void {
    this.cancel?.();
    this.cancel = null;
  }

  clear(): void {
    this.stop();
    this.jobs.length = 0;
    this.unseen.length = 0;
    this.fresh.length = 0;
    this.queued.clear();
  }

  private readonly run = (): void => {
    this.cancel = null;
    const until = this.compiler.now() + TASK_MS;
    let made = false;
    try {
      // A made program's first draw comes before the next compilation, in a task of its own.
      const unseen = this.unseen.shift();
      if (unseen) {
        made = true;
        if (this.compiler.firstDraw?.(unseen) !== true) this.fresh.push(unseen);
      }
      while (this.jobs.length > 0 && !made && this.compiler.now() < until) made = this.runOne();
    } finally {
      // A job that threw is dropped (its objects are drawn, and compile, as three.js does
      // without a queue); the rest go on.
      if (this.jobs.length > 0 || this.unseen.length > 0) {
        this.cancel = this.compiler.schedule(this.run);
        if (made) this.onProgress(false);
      } else {
        this.onProgress(true);
      }
    }
  };

  private runOne(drawnLater = this.firstDrawsPerFrame < Infinity): boolean {
    const job = this.jobs.shift()!;
    this.queued.delete(job.material);
    const made = this.compiler.compile(job);
    this.compiledFor.set(job.material, this.key(job.material));
    if (made && drawnLater && job.hide.length > 0) (this.compiler.firstDraw ? this.unseen : this.fresh).push(job);
    return made;
  }

  private key(material: THREE.Material): string {
    return `${material.version}|${this.compiler.state(material)}`;
  }
}
