// Vite plugin: ships the open library as an index module plus one lazily loaded module
// per maker, converted from the sources at build time (nothing of it is committed).

// Type only: the plugin runs inside the app's Vite, whose types live with the app.
import type { Plugin } from "../../app/node_modules/vite";
import { collectOpenLibrary, type OpenLibraryBuild } from "./collect";
import { librarySources } from "./sources";

// The last part of each id names its chunk: "openlib-index-….js", "openlib-ofl-american-dj-….js".
const kIndex = "virtual:lumvik-open-library/openlib-index";
const kFiles = "virtual:lumvik-open-library/files";
const kSources = "virtual:lumvik-open-library/sources";
const kFilePrefix = "virtual:lumvik-open-library/openlib-";
const moduleOf = (file: string) => kFilePrefix + file.replace("/", "-");
// Data this large is read as a JSON string: an engine parses JSON several times faster than the
// same object written as code (the index as code held the page's thread ~100 ms at start).
const parsed = (value: unknown) => `JSON.parse(${JSON.stringify(JSON.stringify(value))})`;
// The index comes as this many JSON strings, which the page parses one per task: the whole
// index in one parse held the page's thread 75-150 ms at start without a GPU's help.
const INDEX_PARTS = 8;
const partsOf = <T>(rows: readonly T[]) => {
  const size = Math.ceil(rows.length / INDEX_PARTS);
  return Array.from({ length: Math.ceil(rows.length / size) || 0 }, (_, i) => JSON.stringify(rows.slice(i * size, (i + 1) * size)));
};

export function openLibraryPlugin(): Plugin {
  let build: OpenLibraryBuild | undefined;
  const data = () => (build ??= collectOpenLibrary());
  return {
    name: "lumvik-open-library",
    resolveId(id) {
      if (id === kIndex || id === kFiles || id === kSources || id.startsWith(kFilePrefix)) return "\0" + id;
      return undefined;
    },
    load(id) {
      if (!id.startsWith("\0virtual:lumvik-open-library/")) return undefined;
      const name = id.slice(1);
      if (name === kSources) return `export const sources = ${JSON.stringify(librarySources())};`;
      const { rows, files } = data();
      const fileOf = new Map([...files.keys()].map((file) => [moduleOf(file), file]));
      if (name === kIndex) return `export const parts = ${JSON.stringify(partsOf(rows))};`;
      if (name === kFiles) {
        const entries = [...files.keys()].map((file) => `  ${JSON.stringify(file)}: () => import(${JSON.stringify(moduleOf(file))}),`);
        return `export const files = {\n${entries.join("\n")}\n};`;
      }
      const file = fileOf.get(name);
      return `export const fixtures = ${parsed((file && files.get(file)) ?? {})};`;
    },
    generateBundle(_options, bundle) {
      if (!build) return;
      for (const chunk of Object.values(bundle)) {
        if (chunk.type === "chunk" && chunk.facadeModuleId === "\0" + kIndex) {
          const { stats } = build;
          const refused = [...stats.refused.values()].reduce((a, b) => a + b, 0);
          this.info(
            `open library: index ${(chunk.code.length / 1024).toFixed(0)} KiB, ${build.rows.length} rows over ${build.files.size} files; ` +
              `${stats.read} read, ${stats.converted} converted, ${refused + stats.unreadable} refused, ${stats.hidden} hidden as duplicates`,
          );
        }
      }
    },
  };
}

/** Only the sources module (which data the build takes in), for pages built without the library. */
export function librarySourcesPlugin(): Plugin {
  return {
    name: "lumvik-library-sources",
    resolveId: (id) => (id === kSources ? "\0" + id : undefined),
    load: (id) => (id === "\0" + kSources ? `export const sources = ${JSON.stringify(librarySources())};` : undefined),
  };
}
