// A test page: the editor's root with a test inspector that edits the show's haze, the way
// the later panels will edit it.
import { startPage } from "../../../src/pages/startPage";
import { App } from "../../../src/shell/root/App";
import type { EditorSlots } from "../../../src/slots/editorSlots";

const slots: EditorSlots = {
  inspector: ({ document }) => (
    <button type="button" className="test-edit" onClick={() => document.commit((show) => ({ ...show, haze: show.haze === 0.5 ? 0.6 : 0.5 }))}>
      Edit
    </button>
  ),
};

void startPage({ kind: "editor", root: () => <App slots={slots} /> });
