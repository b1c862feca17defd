// Checking the assistant service's answer: every step is read against its rules, invalid
// steps are dropped, numbers clamped and texts cut, so whatever comes back is safe to apply.
import { CATEGORIES } from "../../library/profile";
import {
  AIMS, ANCHORS, MAX_CANNOT, MAX_COUNT, MAX_DISTANCE_M, MAX_NAMES, MAX_STEPS, MAX_TEXT, MAX_UNIVERSE, MOUNTS, SHAPES, SIDES,
  type Anchor, type Layout, type Plan, type PlanStep, type Target,
} from "./plan";

type Raw = Record<string, unknown>;

const isObject = (v: unknown): v is Raw => typeof v === "object" && v !== null && !Array.isArray(v);
const oneOf = <T extends string>(list: readonly T[], v: unknown): T | undefined =>
  typeof v === "string" && (list as readonly string[]).includes(v) ? (v as T) : undefined;

// A text trimmed and cut, or undefined when it is not a text or is empty.
export function text(v: unknown, max = MAX_TEXT): string | undefined {
  if (typeof v !== "string") return undefined;
  const cut = [...v.trim()].slice(0, max).join("").trim();
  return cut === "" ? undefined : cut;
}

const finite = (v: unknown): number | undefined => (typeof v === "number" && Number.isFinite(v) ? v : undefined);
const clamp = (v: number, lo: number, hi: number): number => Math.min(hi, Math.max(lo, v));
const r2 = (v: number): number => Math.round(v * 100) / 100 || 0;

export const checkCount = (v: unknown): number => clamp(Math.round(finite(v) ?? 1), 1, MAX_COUNT);
export const checkDistance = (v: unknown): number | undefined => {
  const n = finite(v);
  return n === undefined ? undefined : r2(clamp(n, 0, MAX_DISTANCE_M));
};
const integerIn = (v: unknown, lo: number, hi: number): number | undefined => {
  const n = finite(v);
  return n === undefined ? undefined : clamp(Math.round(n), lo, hi);
};
const unit = (v: unknown): number | undefined => {
  const n = finite(v);
  return n === undefined ? undefined : clamp(n, 0, 1);
};

// Sets only the fields that have a value, so a checked step carries no undefined keys.
function withOptional<T extends object>(base: T, extra: Record<string, unknown>): T {
  const out: Record<string, unknown> = { ...(base as Record<string, unknown>) };
  for (const [k, v] of Object.entries(extra)) if (v !== undefined) out[k] = v;
  return out as T;
}

function checkAnchor(v: unknown): Anchor | undefined {
  if (isObject(v)) {
    const name = text(v.object);
    return name === undefined ? undefined : { object: name };
  }
  return oneOf(ANCHORS, v);
}

export function checkLayout(v: unknown): Layout | undefined {
  if (!isObject(v)) return undefined;
  const anchor = checkAnchor(v.anchor);
  const shape = v.shape === undefined ? "row" : oneOf(SHAPES, v.shape);
  if (!anchor || !shape) return undefined;
  return withOptional<Layout>({ shape, anchor }, {
    side: oneOf(SIDES, v.side),
    spacing: checkDistance(v.spacing),
    span: checkDistance(v.span),
    distance: checkDistance(v.distance),
  });
}

export function checkTarget(v: unknown): Target | undefined {
  if (!isObject(v)) return undefined;
  const names = Array.isArray(v.names)
    ? v.names.map((n) => text(n)).filter((n): n is string => n !== undefined).slice(0, MAX_NAMES)
    : [];
  const target = withOptional<Target>({}, {
    fixture: text(v.fixture),
    category: oneOf(CATEGORIES, v.category),
    kind: text(v.kind),
    names: names.length > 0 ? names : undefined,
    selection: v.selection === true ? true : undefined,
  });
  return Object.keys(target).length > 0 ? target : undefined;
}

// Only text keys with number or text values, from an object or a list of {key, value}.
function checkParams(v: unknown): Record<string, string | number> {
  const pairs: [unknown, unknown][] = Array.isArray(v)
    ? v.filter(isObject).map((p) => [p.key, p.value])
    : isObject(v) ? Object.entries(v) : [];
  const out: Record<string, string | number> = {};
  for (const [key, value] of pairs) {
    const k = text(key);
    if (k === undefined || k === "__proto__") continue;
    if (typeof value === "number" && Number.isFinite(value)) out[k] = value;
    else if (typeof value === "string") out[k] = [...value].slice(0, MAX_TEXT).join("");
  }
  return out;
}

function checkBy(v: unknown): { x: number; z: number } | undefined {
  if (!isObject(v)) return undefined;
  const x = clamp(finite(v.x) ?? 0, -MAX_DISTANCE_M, MAX_DISTANCE_M);
  const z = clamp(finite(v.z) ?? 0, -MAX_DISTANCE_M, MAX_DISTANCE_M);
  return x === 0 && z === 0 ? undefined : { x: x || 0, z: z || 0 };
}

// One step read against its rules; undefined when it is invalid.
export function checkStep(v: unknown): PlanStep | undefined {
  if (!isObject(v)) return undefined;
  switch (v.op) {
    case "add_lights": {
      const fixture = text(v.fixture);
      const layout = checkLayout(v.layout);
      if (!fixture || !layout) return undefined;
      return withOptional({ op: "add_lights" as const, fixture, count: checkCount(v.count), layout }, {
        mode: text(v.mode),
        mount: oneOf(MOUNTS, v.mount),
        height: checkDistance(v.height),
        aim: oneOf(AIMS, v.aim),
        housing: text(v.housing),
        universe: integerIn(v.universe, 0, MAX_UNIVERSE),
      });
    }
    case "add_objects": {
      const kind = text(v.kind);
      const layout = checkLayout(v.layout);
      if (!kind || !layout) return undefined;
      return { op: "add_objects", kind, count: checkCount(v.count), layout, params: checkParams(v.params) };
    }
    case "add_preset": {
      const preset = text(v.preset);
      const layout = checkLayout(v.layout);
      if (!preset || !layout) return undefined;
      return withOptional({ op: "add_preset" as const, preset, layout }, { count: v.count === undefined ? undefined : checkCount(v.count) });
    }
    case "show": {
      const step = withOptional({ op: "show" as const }, { space: text(v.space), haze: unit(v.haze), roomLight: unit(v.roomLight) });
      return Object.keys(step).length > 1 ? step : undefined;
    }
    case "remove": {
      const target = checkTarget(v.target);
      return target ? { op: "remove", target } : undefined;
    }
    case "move": {
      const target = checkTarget(v.target);
      const by = checkBy(v.by);
      const to = checkLayout(v.to);
      if (!target || (!by && !to)) return undefined;
      return withOptional({ op: "move" as const, target }, { by, to });
    }
    case "repatch": {
      const target = checkTarget(v.target);
      if (!target) return undefined;
      const step = withOptional({ op: "repatch" as const, target }, {
        universe: integerIn(v.universe, 0, MAX_UNIVERSE),
        start: integerIn(v.start, 1, 512),
        mode: text(v.mode),
      });
      return Object.keys(step).length > 2 ? step : undefined;
    }
    case "ask": {
      const question = text(v.question);
      const options = Array.isArray(v.options) ? v.options.map((o) => text(o)).filter((o): o is string => o !== undefined) : [];
      if (!question || options.length < 2 || options.length > 4) return undefined;
      return { op: "ask", question, options };
    }
    default:
      return undefined;
  }
}

export interface CheckedPlan {
  plan: Plan | null;
  cannot: string;
}

// The service's `plan` value checked: the valid steps (12 at most), only the question when
// one of them asks, or no plan with the service's reason.
export function checkPlan(value: unknown): CheckedPlan {
  if (!isObject(value) || !Array.isArray(value.steps)) return { plan: null, cannot: "" };
  const steps: PlanStep[] = [];
  for (const raw of value.steps) {
    if (steps.length >= MAX_STEPS) break;
    const step = checkStep(raw);
    if (step) steps.push(step);
  }
  const ask = steps.find((s) => s.op === "ask");
  const kept = ask ? [ask] : steps;
  if (kept.length === 0) return { plan: null, cannot: text(value.cannot, MAX_CANNOT) ?? "" };
  return { plan: { summary: text(value.summary) ?? "", steps: kept }, cannot: "" };
}
