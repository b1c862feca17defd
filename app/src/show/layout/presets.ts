// Presets: sets of objects placed together (a DJ set, a dance floor with truss, a cocktail
// area, a banquet), each at its home unless placed at a point, in a group of its own.
import { translatable, translate } from "../../base/i18n/translate";
import { formatSizes, type Units } from "../../base/units/units";
import { r2 } from "../frames";
import { objectKind } from "../objectKinds";
import { normaliseParams } from "./objectParams";
import { newGroupId, newId, type ParamValue, type ShowObject } from "../showDocument";
import { nextObjectName } from "./newObjects";

export interface PresetPart {
  kind: string;
  params: Record<string, ParamValue>;
  at: [number, number];
  name?: string;
  turn?: number;
  // Index of an earlier part this one stands on.
  on?: number;
}

export interface Preset {
  id: string;
  label: string;
  description: string;
  count?: { label: string; default: number; min: number; max: number };
  home: [number, number];
  parts(count: number): PresetPart[];
  summary(count: number, units: Units): string;
}

interface GridSpec {
  columns: number;
  spacingX: number;
  spacingZ: number;
  oddRowShift: number;
}

// Item positions of a counted preset: rows centred across and in depth, odd rows shifted.
export function presetGrid(n: number, grid: GridSpec): [number, number][] {
  const columns = Math.max(1, Math.min(grid.columns, Math.ceil(Math.sqrt(n))));
  const rows = Math.ceil(n / columns);
  return Array.from({ length: n }, (_, s) => {
    const row = Math.floor(s / columns);
    const inRow = Math.min(columns, n - row * columns);
    const shift = row % 2 === 1 ? grid.oddRowShift : 0;
    return [r2(((s % columns) - (inRow - 1) / 2) * grid.spacingX) + shift, r2((row - (rows - 1) / 2) * grid.spacingZ)];
  });
}

const SUB = "generic/sub-18";
const TOP = "generic/top-12";

export const PRESETS: readonly Preset[] = [
  {
    id: "dj-set",
    label: translatable("DJ set"),
    description: translatable("A DJ booth with a speaker on a subwoofer at each side."),
    home: [0, -2.55],
    parts: (): PresetPart[] => [
      { kind: "booth", params: {}, at: [0, 0], name: translatable("DJ booth") },
      { kind: "speaker", params: { model: SUB }, at: [-2.4, 1.2], name: translatable("Left sub") },
      { kind: "speaker", params: { model: SUB }, at: [2.4, 1.2], name: translatable("Right sub") },
      { kind: "speaker", params: { model: TOP }, at: [-2.4, 1.2], name: translatable("Left speaker"), on: 1 },
      { kind: "speaker", params: { model: TOP }, at: [2.4, 1.2], name: translatable("Right speaker"), on: 2 },
    ],
    summary: () => translate("A DJ booth, two 18-inch subs and two 12-inch speakers on top of them."),
  },
  {
    id: "dance-floor-truss",
    label: translatable("Dance floor with truss"),
    description: translatable("A dance floor with a goalpost truss behind it and a totem at each side."),
    home: [0, 1.5],
    parts: (): PresetPart[] => [
      { kind: "dance-floor", params: { w: 6, d: 6 }, at: [0, 0] },
      { kind: "truss", params: { width: 6.4, height: 3.5 }, at: [0, -3.6] },
      { kind: "totem", params: {}, at: [-4.2, -2.4] },
      { kind: "totem", params: {}, at: [4.2, -2.4] },
    ],
    summary: (_n, units) => translate("A {0} dance floor, a goalpost truss behind it and two totems.", { 0: formatSizes([6, 6], units) }),
  },
  {
    id: "cocktail-area",
    label: translatable("Cocktail area"),
    description: translatable("Cocktail tables on a staggered grid."),
    count: { label: translatable("Tables"), default: 8, min: 1, max: 40 },
    home: [0, 4],
    parts: (n) => presetGrid(n, { columns: 6, spacingX: 1.8, spacingZ: 1.6, oddRowShift: 0.9 }).map((at) => ({ kind: "cocktail-table", params: {}, at })),
    summary: (n) => (n === 1 ? translate("{0} cocktail table.", { 0: n }) : translate("{0} cocktail tables.", { 0: n })),
  },
  {
    id: "banquet",
    label: translatable("Banquet"),
    description: translatable("Round tables with eight chairs each, on a grid."),
    count: { label: translatable("Tables"), default: 6, min: 1, max: 30 },
    home: [0, 4],
    parts: (n) => presetGrid(n, { columns: 5, spacingX: 3.2, spacingZ: 3.2, oddRowShift: 0 }).map((at) => ({ kind: "table", params: { chairs: 8 }, at })),
    summary: (n) => (n === 1 ? translate("{0} round table with 8 chairs each.", { 0: n }) : translate("{0} round tables with 8 chairs each.", { 0: n })),
  },
];

export const presetById = (id: string): Preset | undefined => PRESETS.find((p) => p.id === id);

// The count a preset is made with: rounded and clamped; 1 without a count.
export function presetCount(preset: Preset, count: number | undefined): number {
  if (!preset.count) return 1;
  const n = typeof count === "number" && Number.isFinite(count) ? Math.round(count) : preset.count.default;
  return Math.min(preset.count.max, Math.max(preset.count.min, n));
}

// The preset's objects, at the origin (else its home), in a new group; parts that stand on
// an earlier part are attached to it.
export function presetObjects(presetId: string, count: number | undefined, existing: readonly ShowObject[], origin?: readonly [number, number]): ShowObject[] {
  const preset = presetById(presetId);
  if (!preset) return [];
  const [ox, oz] = origin ?? preset.home;
  const group = newGroupId("preset");
  const names = new Set(existing.map((o) => o.name).filter((n): n is string => n !== undefined));
  const made: ShowObject[] = [];
  for (const part of preset.parts(presetCount(preset, count))) {
    const own = part.name ? translate(part.name) : undefined;
    const name = own && !names.has(own) ? own : nextObjectName(translate(objectKind(part.kind)?.label ?? part.kind), names);
    names.add(name);
    const object: ShowObject = {
      id: newId(),
      kind: part.kind,
      ref: "generic",
      name,
      position: [r2(ox + part.at[0]), 0, r2(oz + part.at[1])],
      rotation: [0, part.turn ?? 0, 0],
      params: normaliseParams(part.kind, part.params),
      group,
    };
    if (part.on !== undefined && made[part.on]) object.attach = { to: made[part.on].id, mount: "top", at: [0, 0], turn: 0 };
    made.push(object);
  }
  return made;
}
