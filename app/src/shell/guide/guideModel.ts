// The get-started guide as a model: which steps are done, current or still to do, what
// to try next, and whether the card shows. Steps are done when stored as done or seen
// achieved now (the editor then stores them).
import type { ConnectionKind } from "../../base/bridge/connection";
import type { LightState } from "./lightStates";
import type { StepId, TryId, StepState, GuideModel } from "../../slots/shellTypes";
export type { StepId, TryId, StepState, GuideModel };

export interface GuideProgress {
  dismissed: boolean;
  done: readonly string[];
}

export interface GuideInput {
  progress: GuideProgress | null;
  seenLive: boolean;
  conn: ConnectionKind;
  replaying: boolean;
  settled: boolean;
  lightStates: readonly LightState[];
}

const STEP_ORDER: readonly StepId[] = ["lights", "connect", "move"];
const NEWLY_ORDER: readonly StepId[] = ["connect", "lights", "move"];

/** The status's guide, read defensively (null without one). */
export function guideProgressOf(value: unknown): GuideProgress | null {
  if (!value || typeof value !== "object") return null;
  const v = value as Record<string, unknown>;
  return { dismissed: v.dismissed === true, done: Array.isArray(v.done) ? v.done.filter((x): x is string => typeof x === "string") : [] };
}

export function guideModel({ progress, seenLive, conn, replaying, settled, lightStates }: GuideInput): GuideModel {
  const done = new Set(progress?.done ?? []);
  const receiving = conn.kind === "receiving";
  const achieved: Record<StepId, boolean> = {
    connect: seenLive || receiving,
    lights: settled && lightStates.length > 0,
    move: false,
  };
  achieved.move =
    achieved.lights &&
    !replaying &&
    receiving &&
    !lightStates.some((s) => s.kind === "missing" || s.kind === "beyond") &&
    lightStates.some((s) => s.kind === "moving");
  const isDone = (id: StepId) => done.has(id) || achieved[id];
  const doneList = progress?.done ?? [];
  const rank = (id: StepId) => (done.has(id) ? doneList.indexOf(id) : achieved[id] ? 100 : 200);
  const ordered = [...STEP_ORDER].sort((a, b) => rank(a) - rank(b) || STEP_ORDER.indexOf(a) - STEP_ORDER.indexOf(b));
  let currentGiven = false;
  const steps = ordered.map((id) => {
    if (isDone(id)) return { id, state: "done" as const };
    if (!currentGiven) {
      currentGiven = true;
      return { id, state: "current" as const };
    }
    return { id, state: "todo" as const };
  });
  const tries = (["record", "describe"] as const).map((id) => ({ id, done: done.has(id) }));
  const stepsDone = steps.every((s) => s.state === "done");
  return {
    steps,
    tries,
    lightProblems: settled ? lightStates.filter((s) => s.kind === "missing" || s.kind === "beyond").length : 0,
    newlyDone: NEWLY_ORDER.filter((id) => achieved[id] && !done.has(id)),
    stepsDone,
    visible: !!progress && !progress.dismissed && !(stepsDone && tries.every((t) => t.done)),
  };
}
