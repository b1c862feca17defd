// What removing the selection does and says: locked items stay, and the toast counts what went.
import { translate } from "../../base/i18n";

export interface RemovalItem {
  id: string;
  kind: "fixture" | "object";
  locked: boolean;
}

export type Removal = { remove: string[]; message: string } | { refused: string };

export function removeSelection(items: readonly RemovalItem[], undoKeys: string): Removal {
  const free = items.filter((item) => !item.locked);
  if (free.length === 0) {
    return {
      refused: items.some((item) => item.kind === "fixture")
        ? translate("Everything selected is locked. Unlock it to remove it.")
        : translate("Those objects are locked. Unlock them to remove them."),
    };
  }
  const stayed = items.length - free.length;
  const lockedPart = stayed > 0 ? translate(" ({0} locked stayed)", { 0: stayed }) : "";
  const fixtures = free.filter((item) => item.kind === "fixture").length;
  const objects = free.length - fixtures;
  const message =
    fixtures === 0
      ? translate("Removed {0} objects{1}. Undo with {keys}.", { 0: objects, 1: lockedPart, keys: undoKeys })
      : objects === 0
        ? translate("Removed {0} fixtures{1}. Undo with {keys}.", { 0: fixtures, 1: lockedPart, keys: undoKeys })
        : translate("Removed {0} fixtures and {1} objects{2}. Undo with {keys}.", { 0: fixtures, 1: objects, 2: lockedPart, keys: undoKeys });
  return { remove: free.map((item) => item.id), message };
}
