// The model catalogues behind three object kinds: DJ booths, speakers and lighting stands.
// Sizes are millimetres, [width, height, depth] unless said. Only the Generic models are
// offered for new objects; the branded ones stay valid values of objects that use them.
import { translatable } from "../base/i18n/translate";

export type Mm3 = [number, number, number];
export type Mm2 = [number, number];

interface ModelBase {
  id: string;
  manufacturer: string;
  model: string;
  description: string;
  estimates?: string;
}

export interface BoothColor {
  id: string;
  label: string;
  frame: string;
  scrim: string;
}

export type BoothShape = "box" | "facade" | "podium" | "panels";

export interface BoothModel extends ModelBase {
  shape: BoothShape;
  sizeMm: Mm3;
  worktop?: { heightMm: number; sizeMm: Mm2; thicknessMm?: number };
  front?: { sizeMm: Mm2 };
  column?: { sizeMm: Mm2 };
  base?: { sizeMm: Mm2 };
  panels?: { count: number; sizeMm: Mm2; angleDeg: number };
  colors: BoothColor[];
}

export type SpeakerKind = "column" | "top" | "sub";

export interface SpeakerColor {
  id: string;
  label: string;
  body: string;
  grille: string;
}

export interface SpeakerModel extends ModelBase {
  kind: SpeakerKind;
  heightMm: number;
  cabinet: Mm3;
  array?: Mm3;
  pole?: Mm2;
  colors: SpeakerColor[];
}

export interface StandColor {
  id: string;
  label: string;
  hex: string;
}

export interface StandModel extends ModelBase {
  base: { sizeMm: Mm2; thicknessMm: number };
  pole: { diameterMm: number; extensionMm: number };
  heightMm: { min: number; max: number };
  top: { sizeMm: Mm2; thicknessMm: number };
  colors: StandColor[];
}

// ---- Booths

const boothWhite: BoothColor = { id: "white", label: "White", frame: "#e6e6e8", scrim: "#f2f2ef" };
const boothBlack: BoothColor = { id: "black", label: "Black", frame: "#111114", scrim: "#1d1d21" };

export const BOOTH_MODELS: readonly BoothModel[] = [
  {
    id: "generic/wedding-booth", manufacturer: "Generic", model: "DJ booth",
    description: translatable("A plain booth with a white scrim front."),
    shape: "box", sizeMm: [2000, 1000, 800], worktop: { heightMm: 1000, sizeMm: [2000, 800] },
    colors: [{ id: "black", label: "Black, white front", frame: "#0f0f12", scrim: "#d9d9de" }],
  },
  {
    id: "adj/pro-event-table-ii", manufacturer: "ADJ", model: "Pro Event Table II",
    description: "A folding table frame with a scrim front panel.",
    shape: "facade", sizeMm: [1270, 1155, 610], worktop: { heightMm: 864, sizeMm: [1270, 610], thicknessMm: 18 },
    front: { sizeMm: [635, 572] }, colors: [boothWhite],
  },
  {
    id: "bunn-gear/command-center-2-0", manufacturer: "Bunn Gear", model: "Command Center 2.0",
    description: "A podium with a scrim column and a wide worktop.",
    shape: "podium", sizeMm: [1194, 991, 610], worktop: { heightMm: 991, sizeMm: [1194, 610], thicknessMm: 127 },
    column: { sizeMm: [485, 305] }, base: { sizeMm: [800, 394] }, colors: [boothBlack, boothWhite],
  },
  {
    id: "headliner/indio", manufacturer: "Headliner", model: "Indio",
    description: "A facade booth with scrim front and sides.",
    shape: "facade", sizeMm: [1280, 1170, 645], worktop: { heightMm: 905, sizeMm: [1190, 600], thicknessMm: 18 },
    colors: [boothWhite, boothBlack],
  },
  {
    id: "headliner/malibu", manufacturer: "Headliner", model: "Malibu",
    description: "A podium with a scrim column.",
    shape: "podium", sizeMm: [1200, 990, 610], worktop: { heightMm: 910, sizeMm: [1200, 610], thicknessMm: 80 },
    column: { sizeMm: [560, 420] }, base: { sizeMm: [900, 560] }, colors: [boothWhite, boothBlack],
  },
  {
    id: "humpter/b3", manufacturer: "Humpter", model: "B3",
    description: "A facade booth with scrim front and sides.",
    shape: "facade", sizeMm: [1300, 1045, 680], worktop: { heightMm: 930, sizeMm: [1300, 610], thicknessMm: 25 },
    colors: [boothWhite, boothBlack],
  },
  {
    id: "rockville/rfaaw", manufacturer: "Rockville", model: "RFAAW",
    description: "A folding facade of four scrim panels.",
    shape: "panels", sizeMm: [2631, 1200, 275], panels: { count: 4, sizeMm: [700, 1200], angleDeg: 20 },
    colors: [boothWhite, boothBlack],
  },
];

// ---- Speakers

const speakerBlack: SpeakerColor = { id: "black", label: "Black", body: "#1c1c1f", grille: "#2b2b2f" };
const speakerWhite: SpeakerColor = { id: "white", label: "White", body: "#e9e9ec", grille: "#dcdce0" };
const both = [speakerBlack, speakerWhite];

const column = (id: string, manufacturer: string, model: string, heightMm: number, cabinet: Mm3, array: Mm3, pole: Mm2 | undefined, colors: SpeakerColor[]): SpeakerModel => ({
  id, manufacturer, model, description: translatable("A column system: a bass cabinet with a line array on a pole."), kind: "column", heightMm, cabinet, array, ...(pole ? { pole } : {}), colors,
});

export const SPEAKER_MODELS: readonly SpeakerModel[] = [
  column("generic/column", "Generic", "Column speaker", 2100, [360, 600, 450], [110, 900, 130], [40, 40], both),
  { id: "generic/sub-18", manufacturer: "Generic", model: translatable("18-inch subwoofer"), description: translatable("A bass cabinet that other speakers can stand on."), kind: "sub", heightMm: 660, cabinet: [530, 660, 720], colors: [speakerBlack] },
  { id: "generic/top-12", manufacturer: "Generic", model: translatable("12-inch speaker"), description: translatable("A 12-inch top on a pole or tripod."), kind: "top", heightMm: 2000, cabinet: [370, 600, 350], pole: [35, 35], colors: [speakerBlack] },
  { id: "generic/top-15", manufacturer: "Generic", model: translatable("15-inch speaker"), description: translatable("A 15-inch top on a pole or tripod."), kind: "top", heightMm: 2000, cabinet: [440, 700, 420], pole: [35, 35], colors: [speakerBlack] },
  column("bose/l1-pro16", "Bose", "L1 Pro16", 2011, [355, 660, 456], [110, 1044, 130], [110, 130], [speakerBlack]),
  column("bose/l1-pro8", "Bose", "L1 Pro8", 2000, [317, 483, 456], [90, 677, 100], [90, 100], [speakerBlack]),
  column("electro-voice/evolve-50", "Electro-Voice", "Evolve 50", 2045, [345, 530, 471], [102, 825, 172], [49, 55], both),
  column("electro-voice/evolve-70", "Electro-Voice", "Evolve 70", 2259, [450, 622, 607], [131, 1090, 259], [66, 96], both),
  column("electro-voice/evolve-90", "Electro-Voice", "Evolve 90", 2346, [510, 694, 680], [131, 1090, 259], [66, 96], both),
  column("jbl/prx-one", "JBL", "PRX ONE", 2042, [446, 590, 375], [110, 1000, 110], [60, 60], [speakerBlack]),
  column("ld-systems/maui-28-g3", "LD Systems", "MAUI 28 G3", 2052, [370, 527, 472], [104, 1525, 135], undefined, both),
  column("ld-systems/maui-28-g3-mix", "LD Systems", "MAUI 28 G3 MIX", 2052, [370, 527, 472], [104, 1525, 135], undefined, both),
  column("qsc/kc12", "QSC", "KC12", 2270, [357, 655, 455], [141, 890, 158], [74, 46], both),
  { id: "qsc/ks118", manufacturer: "QSC", model: "KS118", description: "An 18-inch subwoofer.", kind: "sub", heightMm: 640, cabinet: [520, 640, 785], colors: [speakerBlack] },
  column("rcf/evox-j8", "RCF", "EVOX J8", 2350, [350, 590, 450], [114, 501, 121], [38, 38], both),
  column("rcf/evox-j9", "RCF", "EVOX J9", 2080, [350, 560, 463], [130, 780, 150], [40, 40], both),
  column("rcf/evox-j11", "RCF", "EVOX J11", 2285, [350, 560, 463], [130, 1180, 150], [40, 40], both),
];

// ---- Lighting stands

const standColors: StandColor[] = [
  { id: "black", label: "Black", hex: "#34343a" },
  { id: "white", label: "White", hex: "#ececea" },
];

export const STAND_MODELS: readonly StandModel[] = [
  {
    id: "generic/lighting-stand", manufacturer: "Generic", model: "Lighting stand", description: translatable("A wind-up stand with a square top plate."),
    base: { sizeMm: [500, 500], thicknessMm: 10 }, pole: { diameterMm: 40, extensionMm: 35 }, heightMm: { min: 1400, max: 2400 },
    top: { sizeMm: [300, 300], thicknessMm: 20 }, colors: standColors,
  },
  {
    id: "gravity/ls-431", manufacturer: "Gravity", model: "LS 431", description: "A stand with a wide base plate.",
    base: { sizeMm: [563, 563], thicknessMm: 15 }, pole: { diameterMm: 40, extensionMm: 35 }, heightMm: { min: 1420, max: 2420 },
    top: { sizeMm: [320, 320], thicknessMm: 20 }, colors: standColors,
  },
  {
    id: "rockville/rlf2", manufacturer: "Rockville", model: "RLF2", description: "A tall stand with an oblong top plate.",
    base: { sizeMm: [550, 500], thicknessMm: 6 }, pole: { diameterMm: 40, extensionMm: 35 }, heightMm: { min: 1400, max: 2990 },
    top: { sizeMm: [280, 400], thicknessMm: 20 }, colors: standColors,
  },
];

// ---- Lookups: an unknown id gives the kind's generic model.

function lookup<T extends { id: string }>(models: readonly T[], id: unknown): T {
  return models.find((m) => m.id === id) ?? models[0];
}

export const boothModel = (id: unknown): BoothModel => lookup(BOOTH_MODELS, id);
export const speakerModel = (id: unknown): SpeakerModel => lookup(SPEAKER_MODELS, id);
export const standModel = (id: unknown): StandModel => lookup(STAND_MODELS, id);

// The model's name as shown: the model alone for Generic ones, else maker and model.
export function modelDisplayName(model: { manufacturer: string; model: string }): string {
  return model.manufacturer === "Generic" ? model.model : `${model.manufacturer} ${model.model}`;
}

const byMakerAndModel = (a: ModelBase, b: ModelBase): number => {
  const ga = a.manufacturer === "Generic" ? 0 : 1;
  const gb = b.manufacturer === "Generic" ? 0 : 1;
  return ga - gb || a.manufacturer.localeCompare(b.manufacturer) || a.model.localeCompare(b.model, undefined, { numeric: true });
};

const SPEAKER_KIND_ORDER: Record<SpeakerKind, number> = { column: 0, top: 1, sub: 2 };

// Listing orders: booths and stands Generic first, then by maker and model; speakers by kind
// (column, top, sub), then likewise.
export const boothsInOrder = (): BoothModel[] => [...BOOTH_MODELS].sort(byMakerAndModel);
export const standsInOrder = (): StandModel[] => [...STAND_MODELS].sort(byMakerAndModel);
export const speakersInOrder = (): SpeakerModel[] =>
  [...SPEAKER_MODELS].sort((a, b) => SPEAKER_KIND_ORDER[a.kind] - SPEAKER_KIND_ORDER[b.kind] || byMakerAndModel(a, b));
