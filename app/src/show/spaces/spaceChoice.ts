// Choosing a show's space and changing its size, walls and roof; the space's furniture is
// kept in step with every such change.
import { DEFAULT_SPACE, type ShowDocument } from "../showDocument";
import { isKnownSpace, spaceById } from "./spaceCatalogue";
import { checkSpaceEdit, type SpaceEdit } from "./spaceEdit";
import { syncSpaceFurniture } from "./spaceFurniture";

const spaceIdOf = (show: ShowDocument): string => show.space ?? DEFAULT_SPACE;

export function chooseSpace(show: ShowDocument, spaceId: string): ShowDocument {
  if (spaceIdOf(show) === spaceId && !show.spaceEdit) return show;
  const { spaceEdit: _dropped, ...rest } = show;
  return syncSpaceFurniture(show, { ...rest, space: spaceId });
}

// Merges changes into the stored ones, keeping only what differs from the space.
export function changeSpace(show: ShowDocument, changes: SpaceEdit): ShowDocument {
  const id = spaceIdOf(show);
  const edit = checkSpaceEdit({ ...(show.spaceEdit ?? {}), ...changes }, isKnownSpace(id) ? spaceById(id) : null);
  if (JSON.stringify(edit) === JSON.stringify(show.spaceEdit)) return show;
  const { spaceEdit: _dropped, ...rest } = show;
  return syncSpaceFurniture(show, edit ? { ...rest, spaceEdit: { ...edit } } : rest);
}

export function resetSpace(show: ShowDocument): ShowDocument {
  if (!show.spaceEdit) return show;
  const { spaceEdit: _dropped, ...rest } = show;
  return syncSpaceFurniture(show, rest);
}
