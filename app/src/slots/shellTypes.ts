// What the shell hands every slot besides the show: the get-started guide and the updates,
// as types only (the shell fills them).
import type { UpdateProgress } from "../base/bridge/types";

export interface GuideWiring {
  model: GuideModel;
  lightStates: ReadonlyMap<string, LightState>;
  problems: ReadonlyMap<string, LightProblem[]>;
  coach: Coach | null;
  showMe(coach: Coach): void;
  endCoach(): void;
  open(): void;
  dismiss(): void;
  /** Stores a step as done (no-op when it is already, or a request for it runs). */
  markDone(step: string): void;
  /** Rises to 1 the first time lights move in this page's life: the stage's reveal. */
  reveal: number;
}

export type StepId = "lights" | "connect" | "move";
export type TryId = "record" | "describe";
export type StepState = "done" | "current" | "todo";

export interface GuideModel {
  steps: Array<{ id: StepId; state: StepState }>;
  tries: Array<{ id: TryId; done: boolean }>;
  lightProblems: number;
  newlyDone: StepId[];
  stepsDone: boolean;
  visible: boolean;
}

export type LightState = { kind: "idle" } | { kind: "missing" } | { kind: "moving" } | { kind: "beyond"; upTo: number } | { kind: "quiet" };

export interface LightProblem {
  kind: "universe-missing" | "past-sent";
  message: string;
}

export interface Coach {
  target: "show" | "connection" | "record" | "describe";
  text: string;
}

export interface UpdateOffer {
  version: string;
  currentVersion: string;
  notes: string;
  releaseNotes: unknown[];
  ready: boolean;
}

export interface Updates {
  enabled: boolean;
  offer: UpdateOffer | null;
  sheetOpen: boolean;
  restarting: boolean;
  error: string | null;
  progress: UpdateProgress | null;
  /** What the top bar shows while the sheet is closed. */
  chip: UpdateChip | null;
  manualCheck(): Promise<void>;
  openSheet(): void;
  download(): Promise<void>;
  restart(): Promise<void>;
  later(): void;
  skip(): Promise<void>;
  seeAllChanges(): Promise<void>;
}

export interface UpdateChip {
  version: string;
  ready: boolean;
  /** Whole percent of a running download, or null before one starts. */
  percent: number | null;
}
