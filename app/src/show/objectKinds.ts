// The kinds of object a stage is built from (booths, speakers, totems, trusses, floors,
// furniture...), each with its parameters, defaults and limits, in catalogue order. What a
// kind's parameters resolve to is objectParams.ts; its size, objectGeometry.ts.
import { translatable } from "../base/i18n/translate";

export type ObjectCategory = "seating" | "staging" | "rigging" | "decor" | "speakers" | "booths" | "totems" | "stands" | "presets";

export const OBJECT_CATEGORIES: readonly { id: ObjectCategory; label: string }[] = [
  { id: "seating", label: translatable("Tables and seating") },
  { id: "staging", label: translatable("Floors and stages") },
  { id: "rigging", label: translatable("Truss") },
  { id: "decor", label: translatable("Decor") },
  { id: "speakers", label: translatable("Speakers") },
  { id: "booths", label: translatable("DJ booths") },
  { id: "totems", label: translatable("Totems") },
  { id: "stands", label: translatable("Stands") },
  { id: "presets", label: translatable("Presets") },
];

export interface ParamOption {
  value: string;
  label: string;
}

export type ParamSpec =
  | { key: string; label: string; type: "number"; default: number; min: number; max: number; step: number }
  // Options are fixed here, or come from the kind's model (booth, speaker and stand models and colours).
  | { key: string; label: string; type: "choice"; default: string; options?: readonly ParamOption[] }
  | { key: string; label: string; type: "color"; default: string };

export interface ObjectKind {
  id: string;
  label: string;
  category: ObjectCategory;
  description: string;
  // `instanced`: drawn from shared pools; `group`: one model per object.
  render: "group" | "instanced";
  // Stops beams.
  solid: boolean;
  // May be raised off the floor.
  liftable: boolean;
  // Carries other objects and fixtures on its top (a speaker only when it is a sub).
  surface: boolean;
  params: readonly ParamSpec[];
}

const metres = (key: string, label: string, value: number, min: number, max: number): ParamSpec => ({
  key, label, type: "number", default: value, min, max, step: 0.05,
});

const yesNo = [{ value: "yes", label: translatable("Yes") }, { value: "no", label: translatable("No") }];

const MODEL = translatable("Model");
const COLOR = translatable("Color");
const HEIGHT = translatable("Height");
const WIDTH = translatable("Width");
const DEPTH = translatable("Depth");

export const OBJECT_KINDS: readonly ObjectKind[] = [
  {
    id: "booth", label: translatable("DJ booth"), category: "booths", render: "group", solid: true, liftable: false, surface: false,
    description: translatable("A DJ booth from the catalog, in the color you choose. Stops beams."),
    params: [
      { key: "model", label: MODEL, type: "choice", default: "generic/wedding-booth" },
      { key: "color", label: COLOR, type: "choice", default: "black" },
    ],
  },
  {
    id: "speaker", label: translatable("Speaker"), category: "speakers", render: "group", solid: true, liftable: false, surface: true,
    description: translatable("A speaker from the catalog. Stops beams; a subwoofer carries what stands on it."),
    params: [
      { key: "model", label: MODEL, type: "choice", default: "generic/column" },
      { key: "color", label: COLOR, type: "choice", default: "black" },
    ],
  },
  {
    id: "totem", label: translatable("Totem"), category: "totems", render: "group", solid: false, liftable: false, surface: true,
    description: translatable("A truss totem with a cover that glows in the color of the light inside it."),
    params: [
      metres("height", HEIGHT, 1.5, 0.5, 3),
      { key: "cover", label: translatable("Cover"), type: "choice", default: "white", options: [
        { value: "white", label: translatable("White") },
        { value: "black", label: translatable("Black") },
        { value: "none", label: translatable("None (bare truss)") },
      ] },
      { key: "truss", label: translatable("Truss inside"), type: "choice", default: "yes", options: yesNo },
    ],
  },
  {
    id: "stand", label: translatable("Lighting stand"), category: "stands", render: "group", solid: false, liftable: false, surface: true,
    description: translatable("A lighting stand whose top plate carries fixtures."),
    params: [
      { key: "model", label: MODEL, type: "choice", default: "generic/lighting-stand" },
      { key: "color", label: COLOR, type: "choice", default: "black" },
      metres("height", HEIGHT, 1.9, 0.5, 4),
    ],
  },
  {
    id: "tree", label: translatable("Tree"), category: "decor", render: "instanced", solid: false, liftable: false, surface: false,
    description: translatable("A tree for gardens and open-air spaces."),
    params: [metres("height", HEIGHT, 6, 1, 15)],
  },
  {
    id: "festoon", label: translatable("Festoon lights"), category: "decor", render: "group", solid: false, liftable: false, surface: false,
    description: translatable("A string of warm bulbs hung between two points."),
    params: [
      metres("length", translatable("Length"), 6, 1, 75),
      metres("height", HEIGHT, 3, 1.5, 10),
      metres("sag", translatable("Sag"), 0.35, 0, 2),
      { key: "poles", label: translatable("Poles"), type: "choice", default: "no", options: [
        { value: "no", label: translatable("None") },
        { value: "yes", label: translatable("A pole at each end") },
      ] },
    ],
  },
  {
    id: "truss", label: translatable("Goalpost truss"), category: "rigging", render: "group", solid: false, liftable: false, surface: false,
    description: translatable("Two legs and a beam of box truss; lights hang under it or stand on top."),
    params: [metres("width", WIDTH, 5.4, 1, 20), metres("height", HEIGHT, 2.95, 1, 8)],
  },
  {
    id: "box", label: translatable("Box"), category: "staging", render: "group", solid: true, liftable: true, surface: true,
    description: translatable("A plain box of any size. Stops beams and carries what stands on it."),
    params: [
      metres("w", WIDTH, 1, 0.1, 10),
      metres("h", HEIGHT, 1, 0.1, 6),
      metres("d", DEPTH, 1, 0.1, 10),
      { key: "color", label: COLOR, type: "color", default: "#2a2a2e" },
    ],
  },
  {
    id: "riser", label: translatable("Riser"), category: "staging", render: "group", solid: true, liftable: true, surface: true,
    description: translatable("A stage riser. Stops beams and carries what stands on it."),
    params: [
      metres("w", WIDTH, 2, 0.5, 12),
      metres("d", DEPTH, 2, 0.5, 12),
      metres("h", HEIGHT, 0.4, 0.1, 1.2),
      { key: "color", label: COLOR, type: "color", default: "#1c1c20" },
    ],
  },
  {
    id: "dance-floor", label: translatable("Dance floor"), category: "staging", render: "group", solid: false, liftable: false, surface: true,
    description: translatable("A dance floor; at the highest quality a glossy one reflects the lights."),
    params: [
      metres("w", WIDTH, 4, 1, 20),
      metres("d", DEPTH, 4, 1, 20),
      { key: "style", label: translatable("Style"), type: "choice", default: "wood", options: [
        { value: "wood", label: translatable("Wood") },
        { value: "checker", label: translatable("Checkered") },
        { value: "white", label: translatable("White") },
      ] },
    ],
  },
  {
    id: "table", label: translatable("Round table"), category: "seating", render: "instanced", solid: false, liftable: false, surface: false,
    description: translatable("A round banquet table with its chairs."),
    params: [{ key: "chairs", label: translatable("Chairs"), type: "number", default: 10, min: 0, max: 12, step: 1 }],
  },
  {
    id: "cocktail-table", label: translatable("Cocktail table"), category: "seating", render: "instanced", solid: false, liftable: false, surface: false,
    description: translatable("A tall cocktail table with a cloth skirt."),
    params: [],
  },
  {
    id: "chair", label: translatable("Chair"), category: "seating", render: "instanced", solid: false, liftable: false, surface: false,
    description: translatable("A banquet chair."),
    params: [],
  },
];

const BY_ID = new Map(OBJECT_KINDS.map((k) => [k.id, k]));

export function objectKind(id: string): ObjectKind | undefined {
  return BY_ID.get(id);
}
