// The editor window's slots for building a show by hand: the inspector, the Add Objects
// dialog and the array dialog. Edits go through the show document's history.
import type { DialogSlotProps, EditorSlots } from "../shell/root/editorSlots";
import { AddObjectDialog } from "./addObjects/AddObjectDialog";
import { placeObjects, type ObjectsToPlace } from "./addObjects/objectCatalogue";
import { ArrayDialog } from "./arrayDialog/ArrayDialog";
import { Inspector } from "./inspector/Inspector";

/**
 * Stand-in for the editor's placing mode (the next stage click gives the point): until the
 * root's placing hook takes `onPlace`, the chosen objects go where the show model puts new
 * objects without a point (the default grid, a preset at its home), settled onto surfaces,
 * and the first one is selected.
 */
export function placeWithoutPoint(context: DialogSlotProps, objects: ObjectsToPlace): void {
  let first: string | null = null;
  context.document.commit((show) => {
    const placed = placeObjects(show, objects);
    first = placed.ids[0] ?? null;
    return placed.show;
  });
  context.onClose();
  if (first) context.select(first);
}

function AddObjectSlot(context: DialogSlotProps) {
  return <AddObjectDialog onClose={context.onClose} onPlace={(objects) => placeWithoutPoint(context, objects)} />;
}

// The array dialog of the selected object (the object's menu opens it).
function ArraySlot(context: DialogSlotProps) {
  const object = context.document.show.objects?.find((o) => o.id === context.selection.primary);
  if (!object) return null;
  return (
    <ArrayDialog
      object={object}
      onClose={context.onClose}
      onMake={(change) => {
        context.document.commit(change);
        context.onClose();
      }}
    />
  );
}

export const showEditorSlots: EditorSlots = {
  inspector: (props) => <Inspector {...props} />,
  dialogs: {
    addObject: (props) => <AddObjectSlot {...props} />,
    array: (props) => <ArraySlot {...props} />,
  },
};
