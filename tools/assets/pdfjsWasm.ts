// Puts pdf.js's WebAssembly folder and its plain-script fallbacks into the build as
// "pdfjs-dist/wasm/…", beside the pages, where the manual reader points pdf.js.
import { readdirSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
// Type only: the plugin runs inside the app's Vite, whose types live with the app.
import type { Plugin } from "../../app/node_modules/vite";

export function pdfjsWasmPlugin(): Plugin {
  return {
    name: "lumvik-pdfjs-wasm",
    apply: "build",
    generateBundle() {
      const require = createRequire(import.meta.url);
      const folder = join(dirname(require.resolve("pdfjs-dist/package.json", { paths: [process.cwd()] })), "wasm");
      for (const name of readdirSync(folder)) {
        this.emitFile({ type: "asset", fileName: `pdfjs-dist/wasm/${name}`, source: readFileSync(join(folder, name)) });
      }
    },
  };
}
