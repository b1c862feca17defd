// The space section's edits beyond choosing and changing a space: laying the space's
// furniture out again, clearing it, and the Height field's title by the roof.
import { translatable } from "../../base/i18n/translate";
import { removeObjects } from "../../show/layout/newObjects";
import { DEFAULT_SPACE, type ShowDocument } from "../../show/showDocument";
import type { SpaceDefinition } from "../../show/space";
import { syncSpaceFurniture } from "../../show/spaces/spaceFurniture";

const isSpaceFurniture = (group: string | undefined): boolean => group?.startsWith("space:") === true;

/** Removes all the space's furniture, moved or not. */
export function clearFurniture(show: ShowDocument): ShowDocument {
  return removeObjects(
    show,
    (show.objects ?? []).filter((o) => isSpaceFurniture(o.group)).map((o) => o.id),
  );
}

/** Lays out this space's furniture again: all of it, where the space puts it. */
export function resetFurniture(show: ShowDocument): ShowDocument {
  const own = `space:${show.space ?? DEFAULT_SPACE}#`;
  const cleared = removeObjects(
    show,
    (show.objects ?? []).filter((o) => o.group?.startsWith(own)).map((o) => o.id),
  );
  return syncSpaceFurniture(cleared, cleared);
}

/** The Height field's title: the ceiling, the eaves of a tent, or the walls. */
export function heightTitle(space: Pick<SpaceDefinition, "roof">): string {
  if (space.roof === "flat") return translatable("Ceiling height");
  if (space.roof === "pitched") return translatable("Eaves: the height at the sides");
  return translatable("Wall height");
}
