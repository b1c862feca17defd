// The open library: an index of every Open Fixture Library and QLC+ fixture that ships
// inside the page, and one module per maker, loaded only when one of its fixtures is needed.

import type { FixtureLibrary } from "../../library";
import { makeLibraryDefinition } from "../makeLibraryDefinition";
import type { OflDefinition, SourceDescription } from "../oflSchema";

import type { OpenFixtures, OpenLibraryModules } from "./openLibraryTypes";

export type { OpenFixtures, OpenLibraryModules };

export function makeOpenLoader(files: OpenLibraryModules["files"]): (file: string) => Promise<OpenFixtures> {
  return async (file) => {
    const load = Object.prototype.hasOwnProperty.call(files, file) ? files[file] : undefined;
    if (!load) throw new Error(`No open-library file ${file}`);
    return (await load()).fixtures;
  };
}

// Installs the index in the page's fixture library; maker files load when their fixtures are asked for.
export async function loadOpenLibrary(library: FixtureLibrary, modules?: OpenLibraryModules): Promise<void> {
  const source = modules ?? (await import("./openLibraryModules")).openLibraryModules;
  const index = await source.index();
  library.setOpenConverter((definition, from) => {
    const result = makeLibraryDefinition(definition as OflDefinition, from as SourceDescription);
    return "def" in result ? result.def : null;
  });
  library.setOpen(index.fixtures, makeOpenLoader(source.files));
}
