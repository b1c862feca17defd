import { useMemo } from "react";
import { fixtureLibrary } from "../../library/shared";
import { editorFixtureMover, moveGroup } from "../../show/moveGroup";
import type { ShowDocumentHandle } from "../../show/useShowDocument";
import type { StageEditingCallbacks } from "../../stage/useStageEditing";
import { selectList, toggle } from "../actions/selection";
import type { Selection } from "./editorSlots";

// What the editor does with the stage's gestures: clicks and boxes change the selection, and
// the end of a gizmo drag moves the dragged item with the rest of the selection, one undo
// step each, through the show model (attachments, trusses and surfaces resolved there).

const fixtureMover = editorFixtureMover(fixtureLibrary);

export function useStageEdits(
  document: Pick<ShowDocumentHandle, "commit">,
  setSelection: (next: Selection | ((held: Selection) => Selection)) => void,
): StageEditingCallbacks {
  return useMemo(
    () => ({
      onSelect: (id) => setSelection({ primary: id, also: [] }),
      onToggleSelect: (id) => setSelection((held) => toggle(held, id)),
      onBoxSelect: (ids) => setSelection(selectList(ids)),
      onTransform: (id, position, rotation, group) =>
        document.commit((show) => moveGroup(show, id, group?.ids ?? [], position, rotation, { fixtureMover })),
    }),
    [document, setSelection],
  );
}
