// Which list the Scenes tab shows, kept in local storage: anything else stored, or storage
// that can't be read, means scenes; a refused write is forgotten.
import { readStored, writeStored } from "../../base/localStore";
import type { ScenesKind } from "../../slots/editorSlots";

export const kScenesKindKey = "lumvik-scenes-kind";

export const readScenesKind = (): ScenesKind => (readStored(kScenesKindKey) === "autoloops" ? "autoloops" : "scenes");

export function writeScenesKind(kind: ScenesKind): void {
  writeStored(kScenesKindKey, kind);
}
