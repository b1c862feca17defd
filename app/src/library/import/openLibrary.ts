// The open library: an index of every Open Fixture Library and QLC+ fixture that ships
// inside the page, and one module per maker, loaded only when one of its fixtures is needed.

import type { OflDefinition } from "./oflSchema";

export interface OpenRow {
  id: string;
  library: "ofl" | "qlcplus";
  key: string;
  file: string;
  manufacturer: string;
  model: string;
  category: string;
  modes: [string, number][];
  hidden?: "duplicate";
  same?: string;
}

export type OpenFixtures = Record<string, OflDefinition>;
export type OpenLoader = (file: string) => Promise<OpenFixtures>;

// What the build's index module and its file table provide.
export interface OpenLibraryModules {
  index: () => Promise<{ fixtures: OpenRow[] }>;
  files: Record<string, () => Promise<{ fixtures: OpenFixtures }>>;
}

export function makeOpenLoader(files: OpenLibraryModules["files"]): OpenLoader {
  return async (file) => {
    const load = Object.prototype.hasOwnProperty.call(files, file) ? files[file] : undefined;
    if (!load) throw new Error(`No open-library file ${file}`);
    return (await load()).fixtures;
  };
}

// Where the rows and the loader go: the page's fixture library.
export interface OpenLibraryTarget {
  setOpen(rows: OpenRow[], loader: OpenLoader): void;
}

export async function loadOpenLibrary(target: OpenLibraryTarget, modules?: OpenLibraryModules): Promise<void> {
  const source = modules ?? (await import("./openLibraryModules")).openLibraryModules;
  const index = await source.index();
  target.setOpen(index.fixtures, makeOpenLoader(source.files));
}
