// Vite plugin: ships the open library as an index module plus one lazily loaded module
// per maker, converted from the sources at build time (nothing of it is committed).

import type { Plugin } from "vite";
import { collectOpenLibrary, type OpenLibraryBuild } from "./collect";

const kIndex = "virtual:lumvik-open-library/index";
const kFiles = "virtual:lumvik-open-library/files";
const kFilePrefix = "virtual:lumvik-open-library/file/";

export function openLibraryPlugin(): Plugin {
  let build: OpenLibraryBuild | undefined;
  const data = () => (build ??= collectOpenLibrary());
  return {
    name: "lumvik-open-library",
    resolveId(id) {
      if (id === kIndex || id === kFiles || id.startsWith(kFilePrefix)) return "\0" + id;
      return undefined;
    },
    load(id) {
      if (!id.startsWith("\0virtual:lumvik-open-library/")) return undefined;
      const name = id.slice(1);
      const { rows, files } = data();
      if (name === kIndex) return `export const fixtures = ${JSON.stringify(rows)};`;
      if (name === kFiles) {
        const entries = [...files.keys()].map((file) => `  ${JSON.stringify(file)}: () => import(${JSON.stringify(kFilePrefix + file)}),`);
        return `export const files = {\n${entries.join("\n")}\n};`;
      }
      const file = name.slice(kFilePrefix.length);
      return `export const fixtures = ${JSON.stringify(files.get(file) ?? {})};`;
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
