// The ready-made scenes for the moments of an event, built for any show's fixtures: each
// role gets its level and colour, and the moving heads aim at the couple, the floor or a
// fan across it, with their movements fitted around their aims.
import { translateIn, translatable } from "../../base/i18n/translate";
import type { Language } from "../../base/i18n/languages";
import { fitMovement, type Movement, type PanTilt } from "../../library/aim";
import { fanPoint, type AimPoints } from "./aimPoints";
import { hueColor } from "../../show/sceneLooks/colours";
import type { StageFixture } from "../project/fixtureSource";
import { emptyLight, type Point, type Rgb, type Scene, type SceneLight } from "../../show/sceneRecords/records";
import type { Role, Roles } from "./readyMadeRoles";

export const READY_PREFIX = "ready/";
export const READY_LOOP_PREFIX = "ready-loop/";
export const isReadyMadeId = (id: string): boolean => id.startsWith(READY_PREFIX) || id.startsWith(READY_LOOP_PREFIX);

type ColorForm = Rgb | { alternate: [Rgb, Rgb] } | "spread" | null;
interface RoleLook {
  level: number;
  color: ColorForm;
}
interface HeadLook extends RoleLook {
  aim: "couple" | "floor" | "fan" | null;
  movement?: [shape: number, size: number, speed: number];
}
interface SceneEntry {
  id: string;
  name: string;
  uplights: RoleLook;
  tubes: RoleLook;
  washes: RoleLook;
  heads: HeadLook;
  fade: number;
}

const WARM_WHITE: Rgb = [255, 180, 110];
const WHITE: Rgb = [255, 255, 255];
const AMBER: Rgb = [255, 140, 40];
const RED: Rgb = [255, 0, 0];
const BLUE: Rgb = [0, 60, 255];
const PURPLE: Rgb = [150, 0, 255];
const CYAN: Rgb = [0, 220, 255];
const TOAST: Rgb = [255, 170, 90];
const LILAC: Rgb = [180, 120, 255];
const PINK: Rgb = [255, 120, 200];
const GOLD: Rgb = [255, 170, 0];
const CANDLE: Rgb = [255, 150, 40];
const SOFT_PEACH: Rgb = [255, 200, 150];

const look = (level: number, color: ColorForm): RoleLook => ({ level, color });
const heads = (level: number, color: ColorForm, aim: HeadLook["aim"], movement?: HeadLook["movement"]): HeadLook =>
  ({ level, color, aim, movement });
const same = (l: RoleLook) => ({ uplights: l, tubes: l, washes: l });

export const SCENE_CATALOGUE: readonly SceneEntry[] = [
  { id: "ceremony", name: translatable("Ceremony"), uplights: look(0.7, WARM_WHITE), tubes: look(0.4, WARM_WHITE), washes: look(0.5, WARM_WHITE), heads: heads(0.8, WHITE, "couple"), fade: 2 },
  { id: "grand-entrance", name: translatable("Grand Entrance"), ...same(look(1, WHITE)), heads: heads(1, WHITE, "fan", [0, 0.6, 0.7]), fade: 0 },
  { id: "dinner", name: translatable("Dinner"), uplights: look(0.5, AMBER), tubes: look(0.25, AMBER), washes: look(0.3, AMBER), heads: heads(0, null, null), fade: 3 },
  { id: "toasts", name: translatable("Toasts"), uplights: look(0.4, TOAST), tubes: look(0.2, TOAST), washes: look(0.3, TOAST), heads: heads(1, WHITE, "couple"), fade: 1 },
  { id: "first-dance", name: translatable("First Dance"), uplights: look(0.6, LILAC), tubes: look(0.4, PINK), washes: look(0.4, LILAC), heads: heads(0.9, WHITE, "couple", [0, 0.1, 0.1]), fade: 2 },
  { id: "spotlight", name: translatable("Spotlight"), ...same(look(0, null)), heads: heads(1, WHITE, "couple"), fade: 1 },
  { id: "party-blue-purple", name: translatable("Party: Blue and Purple"), uplights: look(1, { alternate: [BLUE, PURPLE] }), tubes: look(1, PURPLE), washes: look(1, BLUE), heads: heads(1, BLUE, "fan", [5, 0.5, 0.5]), fade: 0 },
  { id: "party-red-gold", name: translatable("Party: Red and Gold"), uplights: look(1, { alternate: [RED, GOLD] }), tubes: look(1, GOLD), washes: look(1, RED), heads: heads(1, RED, "fan", [3, 0.5, 0.6]), fade: 0 },
  { id: "party-rainbow", name: translatable("Party: Rainbow"), ...same(look(1, "spread")), heads: heads(1, WHITE, "fan", [0, 0.6, 0.6]), fade: 0 },
  { id: "party-ice", name: translatable("Party: Ice"), uplights: look(1, CYAN), tubes: look(1, WHITE), washes: look(1, CYAN), heads: heads(1, CYAN, "fan", [1, 0.5, 0.4]), fade: 0 },
  { id: "last-dance", name: translatable("Last Dance"), uplights: look(0.6, CANDLE), tubes: look(0.4, CANDLE), washes: look(0.6, CANDLE), heads: heads(0.9, SOFT_PEACH, "couple", [0, 0.2, 0.15]), fade: 2 },
  { id: "full-white", name: translatable("Full White"), ...same(look(1, WHITE)), heads: heads(1, WHITE, "floor"), fade: 0 },
  { id: "blackout", name: translatable("Blackout"), ...same(look(0, null)), heads: heads(0, null, null), fade: 0.5 },
];

function colorFor(form: ColorForm, rank: number, count: number): Rgb | null {
  if (form === null) return null;
  if (form === "spread") return hueColor((rank * 360) / count);
  if ("alternate" in form) return [...form.alternate[rank % 2]];
  return [...form];
}

export interface SceneBuildInput {
  fixtures: readonly StageFixture[];
  roles: Roles;
  points: AimPoints;
  language: Language;
  /** The stage's aim of a head at a point; none while no stage aiming is registered. */
  aimOf: ((fixtureId: string, point: Point) => PanTilt | undefined) | null;
  /** Without aiming: a head's movement from the last build that had it, by scene and fixture. */
  movementOf?: (sceneId: string, fixtureId: string) => Movement | null;
}

/** The ready-made scenes in catalogue order; none when no fixture has a role. */
export function buildReadyMadeScenes(input: SceneBuildInput): Scene[] {
  if (input.roles.of.size === 0) return [];
  return SCENE_CATALOGUE.map((entry) => {
    const id = READY_PREFIX + entry.id;
    const lights: SceneLight[] = [];
    for (const f of input.fixtures) {
      const ranked = input.roles.of.get(f.id);
      if (!ranked) {
        if (entry.id === "blackout") lights.push({ ...emptyLight(f.id), intensity: 0 });
        continue;
      }
      const role = entry[ranked.role as Role];
      const light: SceneLight = { ...emptyLight(f.id), intensity: role.level, color: colorFor(role.color, ranked.rank, ranked.count) };
      if (ranked.role === "heads") headLight(light, entry, id, ranked.rank, ranked.count, input);
      lights.push(light);
    }
    return { id, name: translateIn(input.language, entry.name), lights, fadeIn: entry.fade, fadeOut: entry.fade };
  });
}

function headLight(light: SceneLight, entry: SceneEntry, sceneId: string, rank: number, count: number, input: SceneBuildInput): void {
  const h = entry.heads;
  light.point = h.aim === null ? null : h.aim === "fan" ? fanPoint(input.points, rank, count) : [...input.points.floor];
  if (!h.movement) return;
  const movement: Movement = { shape: h.movement[0], size: h.movement[1], speed: h.movement[2] };
  if (!input.aimOf) {
    light.movement = input.movementOf ? input.movementOf(sceneId, light.fixtureId) : null;
    return;
  }
  const aim = light.point ? input.aimOf(light.fixtureId, light.point) : undefined;
  light.movement = (aim ? fitMovement(movement, aim) : movement) ?? null;
}
