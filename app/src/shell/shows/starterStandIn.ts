// Stands in for the show editor's starters until it supplies them: the starters by name,
// each stage its space and room light with the default DJ booth (no space furniture yet),
// and a footprint for the booth only.
import { translatable } from "../../i18n";
import { defaultStage, type ShowDocument, type ShowObject } from "../../show/showDocument";
import { roomOf } from "../../show/space";
import { spaceById } from "../../show/spaceCatalogue";
import type { StarterCatalogue } from "./starters";

const starters = [
  { id: "empty", label: translatable("Empty stage"), spaceName: translatable("Generic stage"), space: "generic-stage", roomLight: 0.3 },
  { id: "wedding", label: translatable("Wedding"), spaceName: translatable("Banquet hall"), space: "banquet-hall", roomLight: 0.3 },
  { id: "gala", label: translatable("Gala"), spaceName: translatable("Hotel ballroom"), space: "hotel-ballroom", roomLight: 0.3 },
  { id: "tent", label: translatable("Tent"), spaceName: translatable("Wedding tent"), space: "wedding-tent", roomLight: 0.3 },
  { id: "garden", label: translatable("Garden party"), spaceName: translatable("Outdoor garden"), space: "outdoor-garden", roomLight: 0.2 },
  { id: "corporate", label: translatable("Corporate event"), spaceName: translatable("Conference hall"), space: "conference-hall", roomLight: 0.4 },
] as const;

function stage(id: string): ShowDocument | null {
  const starter = starters.find((s) => s.id === id);
  if (!starter || starter.id === "empty") return null;
  return { ...defaultStage(), space: starter.space, roomLight: starter.roomLight };
}

export const starterStandIn: StarterCatalogue = {
  starters: starters.map(({ id, label, spaceName }) => ({ id, label, spaceName })),
  stage,
  plan(id) {
    const starter = starters.find((s) => s.id === id) ?? starters[0];
    const { halfWidth, backZ, frontZ } = roomOf(spaceById(starter.space));
    const objects: readonly ShowObject[] = (stage(starter.id) ?? defaultStage()).objects ?? [];
    return { floor: { halfWidth, backZ, frontZ }, objects };
  },
  objectFootprint: (object) => (object.kind === "booth" ? { halfWidth: 0.9, halfDepth: 0.4 } : null),
};
