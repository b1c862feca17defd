// Puts pdf.js's worker ("pdfjs-dist/build/pdf.worker.min.mjs") and its WebAssembly folder
// with the plain-script fallbacks ("pdfjs-dist/wasm/…") into the build beside the pages,
// where the manual reader points pdf.js. Served from the program's own pages, they run
// under the pages' security policy like every other script.
import { readdirSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
// Type only: the plugin runs inside the app's Vite, whose types live with the app.
import type { Plugin } from "../../app/node_modules/vite";

export function pdfjsWasmPlugin(): Plugin {
  return {
    name: "lumvik-pdfjs-files",
    apply: "build",
    generateBundle() {
      const require = createRequire(import.meta.url);
      const root = dirname(require.resolve("pdfjs-dist/package.json", { paths: [process.cwd()] }));
      const worker = "build/pdf.worker.min.mjs";
      this.emitFile({ type: "asset", fileName: `pdfjs-dist/${worker}`, source: readFileSync(join(root, worker)) });
      for (const name of readdirSync(join(root, "wasm"))) {
        this.emitFile({ type: "asset", fileName: `pdfjs-dist/wasm/${name}`, source: readFileSync(join(root, "wasm", name)) });
      }
    },
  };
}
