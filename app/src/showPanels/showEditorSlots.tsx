// The editor window's slots for building a show by hand: the inspector, the Objects tab's list,
// the Add Objects dialog and the array dialog. Edits go through the show document's history.
import { translate } from "../base/i18n";
import type { DialogSlotProps, EditorSlots } from "../slots/editorSlots";
import type { PendingPlacement } from "../show/placing";
import { AddObjectDialog } from "./addObjects/AddObjectDialog";
import { placeObjects, type ObjectsToPlace } from "./addObjects/objectCatalogue";
import { markAdded } from "../editor/recentlyAdded";
import { ArrayDialog } from "./inspector/ArrayDialog";
import { Inspector } from "./inspector/Inspector";
import { ObjectListSlot } from "./objectList/objectListSlot";

/**
 * Without a stage to click (the 3D view couldn't start), the chosen objects go where the show
 * model puts new objects without a point (the default grid, a preset at its home), settled onto
 * surfaces, and the first one is selected.
 */
export function placeWithoutPoint(context: DialogSlotProps, objects: ObjectsToPlace): void {
  let ids: readonly string[] = [];
  context.document.commit((show) => {
    const placed = placeObjects(show, objects);
    ids = placed.ids;
    return placed.show;
  });
  markAdded(ids);
  context.onClose();
  const first = ids[0];
  if (first) context.select(first);
}

/** The chosen objects waiting for the stage's click: in rows around the point, settled, the first selected. */
export function objectsPlacement(objects: ObjectsToPlace, label: string): PendingPlacement {
  let ids: readonly string[] = [];
  return {
    label,
    hint: translate("Click the stage to place the {0}", { 0: label }),
    place(show, spot) {
      const placed = placeObjects(show, objects, [spot.x, spot.z]);
      ids = placed.ids;
      return { show: placed.show, selection: { primary: placed.ids[0] ?? null, also: [] } };
    },
    afterPlacing: () => markAdded(ids),
  };
}

function AddObjectSlot(context: DialogSlotProps) {
  const place = (objects: ObjectsToPlace, label: string) => {
    if (!context.startPlacing) return placeWithoutPoint(context, objects);
    context.onClose();
    context.startPlacing(objectsPlacement(objects, label));
  };
  return <AddObjectDialog onClose={context.onClose} onPlace={place} />;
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
  objectList: (props) => <ObjectListSlot {...props} />,
  dialogs: {
    addObject: (props) => <AddObjectSlot {...props} />,
    array: (props) => <ArraySlot {...props} />,
  },
};
