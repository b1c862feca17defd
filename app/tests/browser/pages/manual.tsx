// A test page: the "Import from Manual" dialog as the new-fixture dialog will host it, over
// the shell double. window.__drafts collects the drafts it hands on; window.__photoToJpeg
// lets the test encode a photo of its own.
import { useState } from "react";
import { startPage } from "../../../src/pages/startPage";
import { ManualDialog } from "../../../src/editor/manual/ManualDialog";
import { photoToJpeg } from "../../../src/editor/manual/jpeg";
import { openManualPdf } from "../../../src/editor/manual/pdfReader";
import { pickManualPages } from "../../../src/editor/manual/pickPages";
import type { ManualDraft } from "../../../src/editor/manual/readAnswer";

declare global {
  interface Window {
    __drafts?: ManualDraft[];
    __photoToJpeg?: typeof photoToJpeg;
    __readManualPdf?: (base64: string) => Promise<ManualReadFigures>;
  }
}
interface ManualReadFigures {
  readMs: number;
  pickMs: number;
  drawMs: number;
  totalMs: number;
  picked: number[];
}
window.__photoToJpeg = photoToJpeg;
// The benchmark's way in: a whole manual read as the dialog reads it, timed by step.
window.__readManualPdf = async (base64) => {
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const start = performance.now();
  const pdf = await openManualPdf(bytes);
  const read = performance.now();
  const picked = pickManualPages(pdf.pages, 4, "en");
  const pick = performance.now();
  for (const page of picked) await pdf.picture(page);
  const drawn = performance.now();
  await pdf.close();
  return { readMs: read - start, pickMs: pick - read, drawMs: drawn - pick, totalMs: drawn - start, picked };
};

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
