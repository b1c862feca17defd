// A test page: the fixture editor opened on a start the test gives. window.__openEditor
// opens it (again), window.__editorEvents lists "closed" and every saved profile, and
// window.__bench times one edit of the open editor.
import { useState } from "react";
import { flushSync } from "react-dom";
import { startPage } from "../../../src/pages/startPage";
import { FixtureEditor } from "../../../src/editor/fixtureEditor/dialog/FixtureEditor";
import type { EditorStart } from "../../../src/editor/fixtureEditor/dialogStart";
import type { FixtureProfile } from "../../../src/library/profile";
import { FixtureEditorModal } from "../../../src/editor/fixtureEditor/dialog/FixtureEditorModal";
import { fixtureLibrary } from "../../../src/library/shared";

type EditorEvent = "closed" | { saved: FixtureProfile };

declare global {
  interface Window {
    __openEditor?: (start: EditorStart, saved?: FixtureProfile[]) => void;
    /** Opens "New Fixture" first, as the editor page does. */
    __openNew?: () => void;
    __closeEditor?: () => void;
    __editorEvents?: EditorEvent[];
  }
}
window.__editorEvents = [];

function Host() {
  const [open, setOpen] = useState<{ start: EditorStart; saved: FixtureProfile[]; key: number } | null>(null);
  const [fresh, setFresh] = useState(false);
  window.__openNew = () => flushSync(() => setFresh(true));
  if (fresh)
    return (
      <main className="editor-test-page">
        <FixtureEditorModal
          start={{ kind: "new" }}
          library={fixtureLibrary}
          userFixtures={{ save: async () => undefined, userCopy: () => undefined }}
          onSaved={(saved) => {
            window.__editorEvents?.push({ saved });
            setFresh(false);
          }}
          onClose={() => {
            window.__editorEvents?.push("closed");
            setFresh(false);
          }}
        />
      </main>
    );
  window.__openEditor = (start, saved = []) => flushSync(() => setOpen((held) => ({ start, saved, key: (held?.key ?? 0) + 1 })));
  window.__closeEditor = () => flushSync(() => setOpen(null));
  if (!open) return <main className="editor-test-page" />;
  return (
    <main className="editor-test-page">
      <FixtureEditor
        key={open.key}
        start={open.start}
        saved={open.saved}
        store={async () => undefined}
        now={() => new Date("2026-01-02T03:04:05Z")}
        onSaved={(saved) => {
          window.__editorEvents?.push({ saved });
          setOpen(null);
        }}
        onClose={() => {
          window.__editorEvents?.push("closed");
          setOpen(null);
        }}
      />
    </main>
  );
}

void startPage({ kind: "editor", root: () => <Host /> });
