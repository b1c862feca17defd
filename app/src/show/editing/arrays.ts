// Arrays: a line or a grid of copies of one object, all in one group with the original.
import { translate } from "../../base/i18n/translate";
import { r2, rTurn } from "../frames";
import { nextObjectName } from "../layout/newObjects";
import { objectBounds } from "../layout/objectGeometry";
import { objectKind } from "../objectKinds";
import { newGroupId, newId, type ShowDocument, type ShowObject, type Vec3 } from "../showDocument";
import { ROOM_GEAR } from "../spaces/starters";

export type ArraySettings =
  | { mode: "line"; count: number; spacing: number; angle: number; turnStep: number }
  | { mode: "grid"; cols: number; rows: number; spacingX: number; spacingZ: number };

export const ARRAY_LIMITS = { minTotal: 2, maxTotal: 200, spacing: [0.05, 50], angle: [-360, 360], countOrSide: [1, 200] } as const;

export const arrayTotal = (s: ArraySettings): number => (s.mode === "line" ? s.count : s.cols * s.rows);

// Offsets (and turns) of the copies from the original, in order.
function copyPlaces(s: ArraySettings, turn: number): { dx: number; dz: number; turn: number }[] {
  const out: { dx: number; dz: number; turn: number }[] = [];
  if (s.mode === "line") {
    const a = (s.angle * Math.PI) / 180;
    for (let t = 1; t < s.count; t++) out.push({ dx: Math.cos(a) * s.spacing * t, dz: Math.sin(a) * s.spacing * t, turn: rTurn(turn + s.turnStep * t) });
  } else {
    for (let r = 0; r < s.rows; r++) for (let c = 0; c < s.cols; c++) if (r !== 0 || c !== 0) out.push({ dx: s.spacingX * c, dz: s.spacingZ * r, turn });
  }
  return out;
}

export function makeArray(show: ShowDocument, objectId: string, settings: ArraySettings): ShowDocument {
  const total = arrayTotal(settings);
  if (!Number.isInteger(total) || total < ARRAY_LIMITS.minTotal || total > ARRAY_LIMITS.maxTotal) return show;
  const objects = show.objects ?? [];
  const original = objects.find((o) => o.id === objectId);
  if (!original) return show;
  const own = original.group;
  const group = own && !own.startsWith("space:") && own !== ROOM_GEAR ? own : newGroupId("array");
  const names = new Set(objects.map((o) => o.name).filter((n): n is string => n !== undefined));
  const label = translate(objectKind(original.kind)?.label ?? original.kind);
  const [x, y, z] = original.position;
  const { hidden: _h, locked: _l, attach: _a, ...base } = original;
  const copies = copyPlaces(settings, original.rotation[1]).map(({ dx, dz, turn }): ShowObject => {
    const name = nextObjectName(label, names);
    names.add(name);
    const position: Vec3 = [r2(x + dx), original.attach ? 0 : y, r2(z + dz)];
    return { ...base, id: newId(), name, position, rotation: [original.rotation[0], turn, original.rotation[2]], group };
  });
  const list = objects.map((o) => (o.id === objectId && o.group !== group ? { ...o, group } : o));
  return { ...show, objects: [...list, ...copies] };
}

// The array dialog's starting values for an object.
export function arrayDefaults(object: ShowObject): { line: ArraySettings; grid: ArraySettings } {
  const b = objectBounds(object);
  const width = b ? b.halfW * 2 : 1;
  const depth = b ? b.halfD * 2 : 1;
  const to005 = (v: number) => Math.round(v / 0.05) * 0.05;
  return {
    line: { mode: "line", count: 5, spacing: r2(to005(width + 0.3)), angle: 0, turnStep: 0 },
    grid: { mode: "grid", cols: 3, rows: 3, spacingX: r2(width + 0.3), spacingZ: r2(depth + 0.3) },
  };
}

// The dialog's note under its fields, and whether it may make the copies.
export function arrayNote(settings: ArraySettings): { text: string; ok: boolean } {
  const total = arrayTotal(settings);
  if (total < ARRAY_LIMITS.minTotal) return { text: translate("Needs at least two objects in all."), ok: false };
  if (total > ARRAY_LIMITS.maxTotal) return { text: translate("At most {0} objects in all; this makes {1}.", { 0: ARRAY_LIMITS.maxTotal, 1: total }), ok: false };
  const made = total - 1;
  const text = made === 1 ? translate("Makes {0} new object, {1} in all with this one.", { 0: made, 1: total }) : translate("Makes {0} new objects, {1} in all with this one.", { 0: made, 1: total });
  return { text, ok: true };
}
