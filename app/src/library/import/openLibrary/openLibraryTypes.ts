// What the build's open-library modules hold; the loader and the build's module table share it.
import type { OpenRow } from "../../library";
import type { OflDefinition } from "../oflSchema";

export type OpenFixtures = Record<string, OflDefinition>;

// What the build's index module and its file table provide.
export interface OpenLibraryModules {
  index: () => Promise<{ fixtures: OpenRow[] }>;
  files: Record<string, () => Promise<{ fixtures: OpenFixtures }>>;
}
