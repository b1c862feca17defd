// An object's parameters made complete and valid: numbers finite and within their limits,
// choices among their options, colours as lower-case "#rrggbb". Parameters are resolved in
// the kind's order, so a later limit or option may depend on an earlier value (a stand's
// height on its model, a booth's colours on its booth).
import type { ParamValue } from "../showDocument";
import { objectKind, type ParamOption, type ParamSpec } from "../objectKinds";
import { BOOTH_MODELS, SPEAKER_MODELS, STAND_MODELS, boothModel, modelDisplayName, speakerModel, standModel } from "../objectModels";

export type Params = Record<string, ParamValue>;

const COLOR = /^#[0-9a-fA-F]{6}$/;

// The limits of a number parameter given the parameters so far.
export function paramLimits(kind: string, spec: ParamSpec, params: Readonly<Params>): { min: number; max: number } | null {
  if (spec.type !== "number") return null;
  if (kind === "stand" && spec.key === "height") {
    const range = standModel(params.model).heightMm;
    return { min: range.min / 1000, max: range.max / 1000 };
  }
  return { min: spec.min, max: spec.max };
}

const modelOption = (m: { id: string; manufacturer: string; model: string }): ParamOption => ({ value: m.id, label: modelDisplayName(m) });

// The options of a choice parameter given the parameters so far: every model is a valid
// value (the offered ones are the Generic models), and the colours are the chosen model's.
export function paramOptions(kind: string, spec: ParamSpec, params: Readonly<Params>): readonly ParamOption[] {
  if (spec.type !== "choice") return [];
  if (spec.options) return spec.options;
  const colors = (list: readonly { id: string; label: string }[]) => list.map((c) => ({ value: c.id, label: c.label }));
  switch (`${kind}.${spec.key}`) {
    case "booth.model": return BOOTH_MODELS.map(modelOption);
    case "booth.color": return colors(boothModel(params.model).colors);
    case "speaker.model": return SPEAKER_MODELS.map(modelOption);
    case "speaker.color": return colors(speakerModel(params.model).colors);
    case "stand.model": return STAND_MODELS.map(modelOption);
    case "stand.color": return colors(standModel(params.model).colors);
    default: return [];
  }
}

function normaliseOne(kind: string, spec: ParamSpec, value: unknown, sofar: Readonly<Params>): ParamValue {
  switch (spec.type) {
    case "number": {
      const limits = paramLimits(kind, spec, sofar)!;
      let n = typeof value === "number" && Number.isFinite(value) ? value : spec.default;
      n = Math.min(limits.max, Math.max(limits.min, n));
      return spec.step === 1 ? Math.round(n) : n;
    }
    case "choice": {
      const options = paramOptions(kind, spec, sofar);
      if (options.some((o) => o.value === value)) return value as string;
      if (options.some((o) => o.value === spec.default)) return spec.default;
      return options[0]?.value ?? spec.default;
    }
    case "color":
      return typeof value === "string" && COLOR.test(value) ? value.toLowerCase() : spec.default;
  }
}

// Complete parameters of a kind; unknown kinds keep what they have (nothing to check them by).
export function normaliseParams(kind: string, params: Readonly<Record<string, unknown>> | undefined): Params {
  const def = objectKind(kind);
  if (!def) return { ...((params ?? {}) as Params) };
  const out: Params = {};
  for (const spec of def.params) out[spec.key] = normaliseOne(kind, spec, params?.[spec.key], out);
  return out;
}
