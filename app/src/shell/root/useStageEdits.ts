import { useMemo, useRef } from "react";
import { fixtureLibrary } from "../../library/shared";
import { editorFixtureMover, moveGroup } from "../../show/editing/moveGroup";
import type { ShowDocumentHandle } from "../../show/document/useShowDocument";
import type { StageEditingCallbacks } from "../../stage/useStageEditing";
import { addSeveral, toggle } from "../../show/selection";
import type { Selection } from "../../slots/editorSlots";

// What the editor does with the stage's gestures: clicks and boxes change the selection, and
// the end of a gizmo drag moves the dragged item with the rest of the selection, one undo
// step each, through the show model (attachments, trusses and surfaces resolved there); a
// right-click opens the item's menu.

const fixtureMover = editorFixtureMover(fixtureLibrary);

export function useStageEdits(
  document: Pick<ShowDocumentHandle, "commit">,
  setSelection: (next: Selection | ((held: Selection) => Selection)) => void,
  openContextMenu?: (id: string) => void,
): StageEditingCallbacks {
  // The latest menu opener, so the callbacks keep one identity while the selection changes.
  const menu = useRef(openContextMenu);
  menu.current = openContextMenu;
  return useMemo(
    () => ({
      onSelect: (id) => setSelection({ primary: id, also: [] }),
      onToggleSelect: (id) => setSelection((held) => toggle(held, id)),
      onBoxSelect: (ids) => setSelection((held) => addSeveral(held, ids)),
      onContextMenu: (id) => menu.current?.(id),
      onTransform: (id, position, rotation, group) =>
        document.commit((show) => moveGroup(show, id, group?.ids ?? [], position, rotation, { fixtureMover })),
    }),
    [document, setSelection],
  );
}
