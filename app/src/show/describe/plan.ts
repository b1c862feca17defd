// A Describe plan as the page accepts it from the assistant service: a few typed steps,
// every text trimmed and cut, every number clamped (see checkPlan).

export const MAX_STEPS = 12;
export const MAX_COUNT = 64;
export const MAX_DISTANCE_M = 30;
export const MAX_TEXT = 120;
export const MAX_CANNOT = 300;
export const MAX_NAMES = 64;
export const MAX_UNIVERSE = 32767;

export const SHAPES = ["row", "pair", "ring", "grid", "single"] as const;
export const ANCHORS = ["back-wall", "left-wall", "right-wall", "room-walls", "booth", "truss", "dance-floor", "stage-front", "center"] as const;
export const SIDES = ["along", "behind", "front", "beside", "around"] as const;
export const MOUNTS = ["floor", "truss", "truss-top", "totems", "stands"] as const;
export const AIMS = ["wall", "up", "audience", "center"] as const;

export type Shape = (typeof SHAPES)[number];
export type NamedAnchor = (typeof ANCHORS)[number];
export type Anchor = NamedAnchor | { object: string };
export type Side = (typeof SIDES)[number];
export type LightMount = (typeof MOUNTS)[number];
export type Aim = (typeof AIMS)[number];

export interface Layout {
  shape: Shape;
  anchor: Anchor;
  side?: Side;
  spacing?: number;
  span?: number;
  distance?: number;
}

export interface Target {
  fixture?: string;
  category?: string;
  kind?: string;
  names?: string[];
  selection?: true;
}

export interface AddLightsStep {
  op: "add_lights";
  fixture: string;
  count: number;
  layout: Layout;
  mode?: string;
  mount?: LightMount;
  height?: number;
  aim?: Aim;
  housing?: string;
  universe?: number;
}

export interface AddObjectsStep {
  op: "add_objects";
  kind: string;
  count: number;
  layout: Layout;
  params: Record<string, string | number>;
}

export interface AddPresetStep {
  op: "add_preset";
  preset: string;
  layout: Layout;
  count?: number;
}

export interface ShowStep {
  op: "show";
  space?: string;
  haze?: number;
  roomLight?: number;
}

export interface RemoveStep {
  op: "remove";
  target: Target;
}

export interface MoveStep {
  op: "move";
  target: Target;
  by?: { x: number; z: number };
  to?: Layout;
}

export interface RepatchStep {
  op: "repatch";
  target: Target;
  universe?: number;
  start?: number;
  mode?: string;
}

export interface AskStep {
  op: "ask";
  question: string;
  options: string[];
}

export type PlanStep = AddLightsStep | AddObjectsStep | AddPresetStep | ShowStep | RemoveStep | MoveStep | RepatchStep | AskStep;

export interface Plan {
  summary: string;
  steps: PlanStep[];
}

// A place worked out for one item: floor point and turn (degrees).
export interface Spot {
  x: number;
  z: number;
  turn: number;
}
