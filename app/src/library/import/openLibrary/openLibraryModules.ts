// The build's open-library modules (made by the open-library build plugin).

import type { OpenRow } from "../../library";
import type { OpenLibraryModules } from "./openLibraryTypes";
import { files } from "virtual:lumvik-open-library/files";

// A task of its own before each part of the index is parsed, so that the page's start goes on
// between them.
const nextTask = () => new Promise<void>((done) => setTimeout(done, 0));

export const openLibraryModules: OpenLibraryModules = {
  index: async () => {
    const { parts } = await import("virtual:lumvik-open-library/openlib-index");
    const fixtures: OpenRow[] = [];
    for (const part of parts) {
      await nextTask();
      for (const row of JSON.parse(part) as OpenRow[]) fixtures.push(row);
    }
    return { fixtures };
  },
  files,
};
