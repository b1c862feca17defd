import { defineConfig } from "vite";
import { resolve } from "node:path";
import { openLibraryPlugin } from "../tools/openlib/plugin";
import { pdfjsWasmPlugin } from "../tools/assets/pdfjsWasm";

// Three pages share one bundle graph: the editor, the mini stage and settings.
export default defineConfig({
  base: "./",
  plugins: [openLibraryPlugin(), pdfjsWasmPlugin()],
  build: {
    outDir: "dist",
    emptyOutDir: true,
    target: "es2022",
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4096,
    rollupOptions: {
      input: {
        index: resolve(__dirname, "index.html"),
        mini: resolve(__dirname, "mini.html"),
        settings: resolve(__dirname, "settings.html"),
      },
    },
  },
});
