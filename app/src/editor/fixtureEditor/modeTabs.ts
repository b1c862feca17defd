// The mode tabs' edits of a draft: add a copy of the active mode, delete it with a way
// back, and the keys that move between tabs.
import type { FixtureProfile, Mode } from "../../library/profile";
import { duplicateModeName, uniqueModeId } from "./modeNames";

export interface DeletedMode {
  mode: Mode;
  index: number;
}

export interface TabsChange {
  draft: FixtureProfile;
  active: number;
}

/** A copy of the active mode at the end, selected. */
export function addMode(draft: FixtureProfile, active: number): TabsChange {
  const source = draft.modes[active] ?? draft.modes[draft.modes.length - 1];
  if (!source) return { draft, active };
  const copy: Mode = { ...structuredClone(source), id: uniqueModeId(draft), name: duplicateModeName(draft, source) };
  return { draft: { ...draft, modes: [...draft.modes, copy] }, active: draft.modes.length };
}

/** The active mode removed and the one before it selected; the last mode stays. */
export function deleteMode(draft: FixtureProfile, active: number): (TabsChange & { deleted: DeletedMode }) | undefined {
  const mode = draft.modes[active];
  if (!mode || draft.modes.length < 2) return undefined;
  return {
    draft: { ...draft, modes: draft.modes.filter((_, i) => i !== active) },
    active: Math.max(0, active - 1),
    deleted: { mode, index: active },
  };
}

/** The deleted mode back at its place (with a new id when its own was taken meanwhile), selected. */
export function restoreMode(draft: FixtureProfile, deleted: DeletedMode): TabsChange {
  const taken = draft.modes.some((m) => m.id === deleted.mode.id);
  const mode = taken ? { ...deleted.mode, id: uniqueModeId(draft, deleted.mode.id) } : deleted.mode;
  const index = Math.min(deleted.index, draft.modes.length);
  const modes = [...draft.modes];
  modes.splice(index, 0, mode);
  return { draft: { ...draft, modes }, active: index };
}

/** The tab a key moves to: arrows wrap, Home and End go to the ends; undefined for other keys. */
export function tabForKey(key: string, index: number, count: number): number | undefined {
  if (count === 0) return undefined;
  switch (key) {
    case "ArrowLeft":
      return (index - 1 + count) % count;
    case "ArrowRight":
      return (index + 1) % count;
    case "Home":
      return 0;
    case "End":
      return count - 1;
    default:
      return undefined;
  }
}
