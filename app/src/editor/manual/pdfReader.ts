// Opening a manual's PDF with pdf.js: every page's text analysed, and pages drawn as JPEG
// pictures or small thumbnails on demand. pdf.js and its worker load once per page life.
import { analysePage, type AnalysedPage, type TextItemLike } from "./analysePage";
import { canvasToJpeg } from "./jpeg";
import { addMissingBuiltIns } from "./pdfPolyfills";

type PdfJs = typeof import("pdfjs-dist");
type PdfDocument = Awaited<ReturnType<PdfJs["getDocument"]>["promise"]>;

export interface ManualPdf {
  pages: AnalysedPage[];
  /** The page drawn with its longer side at 1568 px, as JPEG Base64 text. */
  picture(page: number): Promise<string>;
  /** The page drawn with its longer side at 200 px, as a JPEG data address. */
  thumbnail(page: number): Promise<string>;
  close(): Promise<void>;
}

let loading: Promise<PdfJs> | null = null;

// pdf.js's own files, copied beside the built pages (one folder up from the scripts).
const pdfjsFiles = (path: string) => new URL(/* @vite-ignore */ `../pdfjs-dist/${path}`, import.meta.url).href;

/** pdf.js, its worker in a worker of its own when the web view can, else inside the page. */
function loadPdfJs(): Promise<PdfJs> {
  loading ??= (async () => {
    const native = addMissingBuiltIns();
    const pdfjs = await import("pdfjs-dist");
    const workerUrl = pdfjsFiles("build/pdf.worker.min.mjs");
    if (native && typeof Worker === "function") {
      pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;
    } else {
      (globalThis as { pdfjsWorker?: unknown }).pdfjsWorker = await import(/* @vite-ignore */ workerUrl);
    }
    return pdfjs;
  })();
  loading.catch(() => (loading = null));
  return loading;
}

const yieldToPage = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

async function drawPage(document: PdfDocument, pageNumber: number, longest: number): Promise<HTMLCanvasElement> {
  const page = await document.getPage(pageNumber);
  try {
    const natural = page.getViewport({ scale: 1 });
    const viewport = page.getViewport({ scale: longest / Math.max(natural.width, natural.height, 1) });
    const canvas = globalThis.document.createElement("canvas");
    canvas.width = Math.max(1, Math.round(viewport.width));
    canvas.height = Math.max(1, Math.round(viewport.height));
    const context = canvas.getContext("2d");
    if (!context) throw new Error("no 2D canvas");
    await page.render({ canvas, canvasContext: context, viewport, background: "#ffffff" }).promise;
    return canvas;
  } finally {
    page.cleanup();
  }
}

export async function openManualPdf(bytes: ArrayBuffer | Uint8Array): Promise<ManualPdf> {
  const pdfjs = await loadPdfJs();
  const task = pdfjs.getDocument({
    data: new Uint8Array(bytes).slice(),
    useWasm: false,
    wasmUrl: pdfjsFiles("wasm/"),
    isEvalSupported: false,
    verbosity: -1, // nothing on the console
  });
  let document: PdfDocument | undefined;
  try {
    document = await task.promise;
    const pages: AnalysedPage[] = [];
    for (let n = 1; n <= document.numPages; n++) {
      const page = await document.getPage(n);
      const items: TextItemLike[] = [];
      const reader = page.streamTextContent().getReader();
      for (;;) {
        const { value, done } = await reader.read();
        if (done) break;
        for (const item of (value as { items: unknown[] }).items) {
          if (item && typeof (item as TextItemLike).str === "string") items.push(item as TextItemLike);
        }
      }
      pages.push(analysePage(n, items));
      page.cleanup();
      await yieldToPage();
    }
    const opened = document;
    return {
      pages,
      picture: async (page) => {
        const jpeg = canvasToJpeg(await drawPage(opened, page, 1568));
        if (jpeg === null) throw new Error("the page could not be encoded");
        return jpeg;
      },
      thumbnail: async (page) => (await drawPage(opened, page, 200)).toDataURL("image/jpeg", 0.7),
      close: () => opened.destroy(),
    };
  } catch (error) {
    await (document ? document.destroy() : task.destroy());
    throw error;
  }
}
