// pdf.js's worker module, imported to run the worker inside the page; only its presence matters.
declare module "pdfjs-dist/build/pdf.worker.min.mjs" {
  export const WorkerMessageHandler: unknown;
}
