// The slots filled so far: every feature's part of the editor window, put together here at
// the top so that no feature needs another.
import { shellSlots } from "./shellSlots";
import { editorPageSlots } from "../../editor/hostSlots";
import { showEditorSlots } from "../../showPanels/showEditorSlots";
import { scenesEditorSlots } from "../../soundswitch/scenes/scenesSlots";
import { planSlots } from "../../showPanels/floorPlan/planSlots";
import { describeSlots } from "../../showPanels/describe/describeSlots";
import { soundSwitchImportSlots } from "../../soundswitch/importDialog/importSlot";
import type { EditorSlots } from "../../slots/editorSlots";

/** The slots filled so far. */
export const editorSlots: EditorSlots = {
  ...shellSlots,
  ...editorPageSlots,
  ...showEditorSlots,
  ...scenesEditorSlots,
  ...planSlots,
  ...describeSlots,
  dialogs: { ...shellSlots.dialogs, ...editorPageSlots.dialogs, ...soundSwitchImportSlots.dialogs, ...showEditorSlots.dialogs },
};
