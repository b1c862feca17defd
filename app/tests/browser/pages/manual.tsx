// A test page: the "Import from Manual" dialog as the new-fixture dialog will host it, over
// the shell double. window.__drafts collects the drafts it hands on; window.__photoToJpeg
// lets the test encode a photo of its own.
import { useState } from "react";
import { startPage } from "../../../src/pages/startPage";
import { ManualDialog } from "../../../src/editor/manual/ManualDialog";
import { photoToJpeg } from "../../../src/editor/manual/jpeg";
import type { ManualDraft } from "../../../src/editor/manual/readAnswer";

declare global {
  interface Window {
    __drafts?: ManualDraft[];
    __photoToJpeg?: typeof photoToJpeg;
  }
}
window.__photoToJpeg = photoToJpeg;

function Host() {
  const [open, setOpen] = useState(true);
  return (
    <>
      <button type="button" className="reopen" onClick={() => setOpen(true)}>
        Import from Manual
      </button>
      <ManualDialog
        open={open}
        hint={{ kind: "par", channels: 7, manufacturer: " Acme ", model: "" }}
        onClose={() => setOpen(false)}
        onDraft={(draft) => (window.__drafts ??= []).push(draft)}
      />
    </>
  );
}

void startPage({ kind: "editor", root: () => <Host /> });
