// "Import from Manual": the user's text, photos and a PDF of a manual's DMX table go to the
// assistant service; a usable answer becomes a draft for the fixture editor. The host keeps
// this mounted while its own dialog is open and only toggles `open`, so a closed dialog
// keeps its text, pages and PDF for the next opening.
import { useCallback, useEffect, useId, useRef, useState, type ClipboardEvent, type DragEvent } from "react";
import { translate, useLanguage } from "../../base/i18n";
import { bridge } from "../../base/bridge/bridge";
import { assembleText } from "./assembleText";
import { photoToJpeg } from "./jpeg";
import { manualErrorText } from "./manualErrorText";
import { manualOutcome } from "./manualOutcome";
import { cleanHint, kMaxPages, orderPages, planRoom, type DialogPage, type ManualHint } from "./manualPages";
import { PdfPageChooser } from "./PdfPageChooser";
import type { ManualPdf } from "./pdfReader";
import { pickManualPages } from "./pickPages";
import type { ManualDraft } from "./readAnswer";
import "./manualDialog.css";

export interface ManualDialogProps {
  open: boolean;
  hint?: ManualHint;
  onClose(): void;
  /** A usable answer's draft; the dialog has closed itself. */
  onDraft(draft: ManualDraft): void;
  /** The native relay unless a test gives its own. */
  readManual?: (request: Record<string, unknown>) => Promise<unknown>;
}

const kAccept = "image/jpeg,image/png,image/webp,application/pdf,.pdf";
const isPdf = (file: File) => file.type === "application/pdf" || /\.pdf$/i.test(file.name);
const isImage = (file: File) => file.type.startsWith("image/");

// Loaded on demand: pdf.js is large and most dialogs never see a PDF.
const openPdf = async (bytes: ArrayBuffer): Promise<ManualPdf> => (await import("./pdfReader")).openManualPdf(bytes);

export function ManualDialog({ open, hint, onClose, onDraft, readManual = (r) => bridge.readManual(r) }: ManualDialogProps) {
  const language = useLanguage();
  const titleId = useId();
  const [text, setText] = useState("");
  const [pages, setPages] = useState<DialogPage[]>([]);
  const [reading, setReading] = useState(0);
  const [pdf, setPdf] = useState<ManualPdf | null>(null);
  const [pdfBusy, setPdfBusy] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const [running, setRunning] = useState(false);
  const [choosing, setChoosing] = useState(false);
  const openRef = useRef(open);
  const pdfRef = useRef<ManualPdf | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  openRef.current = open;

  useEffect(() => () => void pdfRef.current?.close(), []);

  const photoCount = pages.filter((p) => p.kind === "photo").length;
  const pdfPageCount = pages.length - photoCount;

  const replacePdf = useCallback((next: ManualPdf | null) => {
    if (pdfRef.current && pdfRef.current !== next) void pdfRef.current.close();
    pdfRef.current = next;
    setPdf(next);
  }, []);

  const renderPdfPages = async (document: ManualPdf, numbers: number[]): Promise<DialogPage[]> => {
    const rendered: DialogPage[] = [];
    for (const number of numbers) {
      const page = document.pages.find((p) => p.page === number);
      rendered.push({ kind: "pdf", page: number, data: await document.picture(number), rows: page?.rows ?? [] });
    }
    return rendered;
  };

  const addFiles = async (files: File[]) => {
    const photos = files.filter((f) => isImage(f) && !isPdf(f));
    const pdfFile = files.find(isPdf);
    const plan = planRoom({ photos: photoCount, pdfPages: pdfPageCount, reading }, photos.length, !!pdfFile);
    setMessage(plan.full ? translate("Remove a page to add another.") : null);

    const takenPhotos = photos.slice(0, plan.photos);
    if (takenPhotos.length > 0) {
      setReading((n) => n + takenPhotos.length);
      void Promise.all(
        takenPhotos.map(async (file) => {
          const data = await photoToJpeg(file);
          setReading((n) => n - 1);
          if (data === null) setMessage(translate("lumvik couldn't open that photo."));
          else setPages((now) => orderPages([...now, { kind: "photo", data }]));
        }),
      );
    }
    if (!pdfFile || plan.pdfPages === 0) return;

    setPdfBusy(true);
    try {
      const document = await openPdf(await pdfFile.arrayBuffer());
      replacePdf(document);
      setPages((now) => now.filter((p) => p.kind === "photo"));
      const picked = pickManualPages(document.pages, plan.pdfPages, language);
      if (picked.length === 0) {
        setMessage(translate("lumvik found no DMX table in this PDF. Choose the pages that have it."));
        setChoosing(true);
        return;
      }
      const rendered = await renderPdfPages(document, picked);
      setPages((now) => orderPages([...now.filter((p) => p.kind === "photo"), ...rendered]));
    } catch {
      setMessage(translate("lumvik couldn't open this PDF."));
    } finally {
      setPdfBusy(false);
    }
  };

  const usePdfPages = async (numbers: number[]) => {
    setChoosing(false);
    if (!pdf) return;
    setPdfBusy(true);
    try {
      const rendered = await renderPdfPages(pdf, numbers);
      setPages((now) => orderPages([...now.filter((p) => p.kind === "photo"), ...rendered]));
      setMessage(null);
    } catch {
      setMessage(translate("lumvik couldn't open this PDF."));
    } finally {
      setPdfBusy(false);
    }
  };

  const submit = async () => {
    setRunning(true);
    setMessage(null);
    const pdfPages = pages.filter((p): p is Extract<DialogPage, { kind: "pdf" }> => p.kind === "pdf");
    const request: Record<string, unknown> = {
      text: assembleText(text, pdfPages),
      images: pages.map((p) => ({ mediaType: "image/jpeg", data: p.data })),
      language,
    };
    const cleaned = cleanHint(hint);
    if (cleaned) request.hint = cleaned;
    try {
      const outcome = manualOutcome(await readManual(request), hint?.manufacturer);
      if (!openRef.current) return;
      if ("draft" in outcome) {
        onClose();
        onDraft(outcome.draft);
        return;
      }
      setMessage(outcome.message);
    } catch (error) {
      if (openRef.current) setMessage(manualErrorText(error));
    } finally {
      setRunning(false);
    }
  };

  const onPaste = (event: ClipboardEvent) => {
    const files = [...event.clipboardData.files].filter((f) => isImage(f) || isPdf(f));
    if (files.length === 0) return;
    event.preventDefault();
    void addFiles(files);
  };
  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    void addFiles([...event.dataTransfer.files].filter((f) => isImage(f) || isPdf(f)));
  };

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape" && !choosing) onClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [open, choosing, onClose]);

  if (!open) return null;
  const busy = reading > 0 || pdfBusy;
  const canImport = !busy && !running && (text.trim() !== "" || pages.length > 0);
  const room = kMaxPages - photoCount - reading;

  return (
    <div className="modal-backdrop">
      <div className="modal manual-dialog" role="dialog" aria-modal="true" aria-labelledby={titleId} onPaste={onPaste}
        onDragOver={(e) => e.preventDefault()} onDrop={onDrop}>
        <div className="manual-header">
          <h2 id={titleId}>{translate("Import from Manual")}</h2>
          <button type="button" className="manual-close" aria-label={translate("Close")} onClick={onClose}>
            ×
          </button>
        </div>
        <textarea
          className="manual-text"
          maxLength={30_000}
          value={text}
          placeholder={translate("Paste the DMX table from the manual, or add photos of it or its PDF")}
          onChange={(event) => setText(event.target.value)}
        />
        <div className="manual-pages">
          {pages.map((page, i) => (
            <figure key={page.kind === "pdf" ? `pdf-${page.page}` : `photo-${i}`} className="manual-page">
              <img src={`data:image/jpeg;base64,${page.data}`} alt="" />
              <figcaption>
                {page.kind === "photo" ? translate("Photo {0}", { 0: i + 1 }) : translate("PDF page {0}", { 0: page.page })}
              </figcaption>
              <button type="button" aria-label={translate("Remove")} onClick={() => setPages((now) => now.filter((p) => p !== page))}>
                {translate("Remove")}
              </button>
            </figure>
          ))}
        </div>
        <div className="manual-tools">
          <button type="button" onClick={() => fileInput.current?.click()}>
            {translate("Add Photos or PDF…")}
          </button>
          {pdf && (
            <button type="button" disabled={busy} onClick={() => setChoosing(true)}>
              {translate("Choose PDF Pages…")}
            </button>
          )}
          <input
            ref={fileInput}
            type="file"
            hidden
            multiple
            accept={kAccept}
            onChange={(event) => {
              const files = [...(event.target.files ?? [])];
              event.target.value = "";
              void addFiles(files);
            }}
          />
        </div>
        {choosing && pdf && (
          <PdfPageChooser
            pdf={pdf}
            room={room}
            initial={pages.flatMap((p) => (p.kind === "pdf" ? [p.page] : []))}
            onUse={(numbers) => void usePdfPages(numbers)}
            onCancel={() => setChoosing(false)}
          />
        )}
        {running && <p className="manual-status">{translate("Reading the manual…")}</p>}
        {message && (
          <p className="manual-message" role="alert">
            {message}
          </p>
        )}
        <div className="actions right">
          <button type="button" onClick={onClose}>
            {translate("Cancel")}
          </button>
          <button type="button" className="primary" disabled={!canImport} onClick={() => void submit()}>
            {translate("Import")}
          </button>
        </div>
      </div>
    </div>
  );
}
