import { defineConfig } from "vite";
import { fileURLToPath } from "node:url";
import { librarySourcesPlugin } from "../../../../tools/openlib/plugin";
import { pdfjsWasmPlugin } from "../../../../tools/assets/pdfjsWasm";

// Test-only pages, built apart from the product (into app/test-results/test-pages).
const appDir = fileURLToPath(new URL("../../..", import.meta.url));

export default defineConfig({
  root: appDir,
  base: "./",
  logLevel: "warn",
  plugins: [librarySourcesPlugin(), pdfjsWasmPlugin()],
  build: {
    outDir: "test-results/test-pages",
    emptyOutDir: true,
    target: "es2022",
    rollupOptions: {
      input: {
        throwing: fileURLToPath(new URL("./throwing.html", import.meta.url)),
        icons: fileURLToPath(new URL("./icons.html", import.meta.url)),
        layout: fileURLToPath(new URL("./layout.html", import.meta.url)),
        dmxMonitor: fileURLToPath(new URL("./dmxMonitor.html", import.meta.url)),
        showMode: fileURLToPath(new URL("./showMode.html", import.meta.url)),
        editor: fileURLToPath(new URL("./editor.html", import.meta.url)),
        actions: fileURLToPath(new URL("./actions.html", import.meta.url)),
        share: fileURLToPath(new URL("./share.html", import.meta.url)),
        manual: fileURLToPath(new URL("./manual.html", import.meta.url)),
        lights: fileURLToPath(new URL("./lights.html", import.meta.url)),
        library: fileURLToPath(new URL("./library.html", import.meta.url)),
        venueRead: fileURLToPath(new URL("./venueRead.html", import.meta.url)),
        fields: fileURLToPath(new URL("./fields.html", import.meta.url)),
        fixtureEditor: fileURLToPath(new URL("./fixtureEditor.html", import.meta.url)),
        tester: fileURLToPath(new URL("./tester.html", import.meta.url)),
        importDialog: fileURLToPath(new URL("./importDialog.html", import.meta.url)),
        autoloops: fileURLToPath(new URL("./autoloops.html", import.meta.url)),
      },
    },
  },
});
