// The build's open-library modules (made by the open-library build plugin).

import type { OpenLibraryModules } from "./openLibraryTypes";
import { files } from "virtual:lumvik-open-library/files";

export const openLibraryModules: OpenLibraryModules = {
  index: () => import("virtual:lumvik-open-library/openlib-index"),
  files,
};
