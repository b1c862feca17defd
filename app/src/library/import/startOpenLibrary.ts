// The editor starts loading the open library's index at once, without waiting for it.

import { fixtureLibrary } from "../shared";
import { loadOpenLibrary } from "./openLibrary";

export function startOpenLibrary(): void {
  loadOpenLibrary(fixtureLibrary).catch((error: unknown) => console.error("Could not load the open fixture libraries:", error));
}
