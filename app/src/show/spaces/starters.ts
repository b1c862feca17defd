// Starters: what a new show (or a change of room) begins from: a space, its room light and
// its room gear (a DJ set), with the space's furniture.
import { translatable } from "../../base/i18n/translate";
import { resolveAttachments } from "../layout/attachments";
import { normaliseParams } from "../layout/objectParams";
import { presetById, presetObjects } from "../layout/presets";
import { defaultStage, newShow, DEFAULT_SPACE, type ShowDocument, type ShowObject } from "../showDocument";
import { chooseSpace } from "./spaceChoice";
import { syncSpaceFurniture } from "./spaceFurniture";

export interface StarterDefinition {
  id: string;
  label: string;
  space: string;
  roomLight: number;
  presets: readonly string[];
}

export const ROOM_GEAR = "room-gear";
export const EMPTY_STARTER = "empty";

export const STARTERS: readonly StarterDefinition[] = [
  { id: "wedding", label: translatable("Wedding"), space: "banquet-hall", roomLight: 0.3, presets: ["dj-set"] },
  { id: "gala", label: translatable("Gala"), space: "hotel-ballroom", roomLight: 0.3, presets: ["dj-set"] },
  { id: "tent", label: translatable("Tent"), space: "wedding-tent", roomLight: 0.3, presets: ["dj-set"] },
  { id: "garden", label: translatable("Garden party"), space: "outdoor-garden", roomLight: 0.2, presets: ["dj-set"] },
  { id: "corporate", label: translatable("Corporate event"), space: "conference-hall", roomLight: 0.4, presets: ["dj-set"] },
];

// The empty starter: the generic stage with the default DJ booth.
const EMPTY: StarterDefinition = { id: EMPTY_STARTER, label: translatable("Empty stage"), space: DEFAULT_SPACE, roomLight: 0.3, presets: [] };

const starterById = (id: string): StarterDefinition | undefined => (id === EMPTY_STARTER ? EMPTY : STARTERS.find((s) => s.id === id));

// The starter that uses a space, else the empty one.
export function starterOfSpace(spaceId: string | undefined): string {
  return STARTERS.find((s) => s.id !== EMPTY_STARTER && s.space === (spaceId ?? DEFAULT_SPACE))?.id ?? EMPTY_STARTER;
}

export function starterShow(id: string, now: number = Date.now()): ShowDocument | null {
  const starter = starterById(id);
  if (!starter) return null;
  if (starter === EMPTY) return defaultStage(now);
  const objects: ShowObject[] = [];
  for (const presetId of starter.presets) {
    const preset = presetById(presetId);
    if (!preset) continue;
    for (const o of presetObjects(presetId, 1, objects, preset.home)) objects.push({ ...o, group: ROOM_GEAR });
  }
  const show: ShowDocument = { ...newShow(now), space: starter.space, roomLight: starter.roomLight };
  if (objects.length > 0) show.objects = objects;
  const placed = resolveAttachments(show);
  return syncSpaceFurniture(placed, placed);
}

// ---- Changing the room of an existing show

const DEFAULT_BOOTH = { id: "booth-main", kind: "booth", name: "DJ booth", position: [0, 0, -2.55], rotation: [0, 0, 0], params: { model: "generic/wedding-booth", color: "black" } };
const DEFAULT_TRUSS = { id: "truss-main", kind: "truss", name: "Truss", position: [0, 0, -2.9], rotation: [0, 0, 0], params: { width: 5.4, height: 2.95 } };

const same = (a: unknown, b: unknown): boolean => JSON.stringify(a) === JSON.stringify(b);

// True for the default booth or truss, unchanged.
function isDefaultPiece(o: ShowObject): boolean {
  for (const d of [DEFAULT_BOOTH, DEFAULT_TRUSS]) {
    if (o.id !== d.id || o.kind !== d.kind || o.name !== d.name || o.ref !== "generic") continue;
    if (o.hidden || o.locked || o.attach || o.group !== undefined) return false;
    return same(o.position, d.position) && same(o.rotation, d.rotation) && same(normaliseParams(o.kind, o.params), normaliseParams(d.kind, d.params));
  }
  return false;
}

// Room gear compared without its ids: a sorted list of what it is, where, and what it stands on (by name).
function gearSignature(gear: readonly ShowObject[]): string[] {
  const nameOf = new Map(gear.map((o) => [o.id, o.name ?? ""]));
  return gear
    .map((o) =>
      JSON.stringify([o.kind, o.ref, o.name ?? null, o.position, o.rotation, normaliseParams(o.kind, o.params), o.group ?? null, o.hidden === true, o.locked === true,
        o.attach ? { ...o.attach, to: nameOf.get(o.attach.to) ?? o.attach.to } : null]),
    )
    .sort();
}

// A change of room: the show keeps its lights, its own objects and its room gear when the
// user changed it; the default booth and truss make way for the starter's own gear.
export function applyStarter(show: ShowDocument, starterId: string, now: number = Date.now()): ShowDocument {
  const starter = starterById(starterId);
  const made = starter ? starterShow(starterId, now) : null;
  if (!starter || !made) return show;
  const objects = show.objects ?? [];
  const gear = objects.filter((o) => o.group === ROOM_GEAR);
  const gearIds = new Set(gear.map((o) => o.id));
  const currentGear = (starterShow(starterOfSpace(show.space), now)?.objects ?? []).filter((o) => o.group === ROOM_GEAR);
  const carried = (id: string) => objects.some((o) => o.attach?.to === id && !gearIds.has(o.id)) || show.fixtures.some((f) => f.attach?.to === id);
  const gearEdited = gear.length > 0 && (!same(gearSignature(gear), gearSignature(currentGear)) || gear.some((o) => carried(o.id)));
  const carries = (id: string) => objects.some((o) => o.attach?.to === id) || show.fixtures.some((f) => f.attach?.to === id);
  const kept = objects.filter((o) => (o.group === ROOM_GEAR ? gearEdited : !(isDefaultPiece(o) && !carries(o.id))));
  const boothKept = kept.some((o) => o.kind === "booth");
  const added = (made.objects ?? []).filter(
    (o) => !o.group?.startsWith("space:") && !(gearEdited && o.group === ROOM_GEAR) && !(boothKept && o.kind === "booth"),
  );
  const next: ShowDocument = { ...show, roomLight: starter.roomLight };
  const list = [...kept, ...added];
  if (list.length > 0) next.objects = list;
  else delete next.objects;
  const moved = chooseSpace(next, starter.space);
  return same(moved, show) ? show : moved;
}
