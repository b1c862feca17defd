// How the fixture editor starts, and whether closing it throws work away: the draft's
// text when opened is compared with the draft's text now; a draft read from a manual
// starts with no text, so it always counts as changed.
import type { FixtureProfile } from "../../library/profile";
import { completeProfile } from "./completeProfile";
import { copyForEditing } from "./copyAndSave";
import { type HelpNote, type ManualCheck, notesFromManual, remapNotes, type RowEdit } from "./helpNotes";

export type EditorStart =
  | { kind: "edit"; def: FixtureProfile }
  | { kind: "copy"; from: FixtureProfile; modeId?: string }
  | { kind: "read"; def: FixtureProfile; checks: readonly ManualCheck[] }
  /** A draft the new-fixture dialog made (a template or library copy), taken as it is. */
  | { kind: "fresh"; def: FixtureProfile };

export interface OpenedDraft {
  draft: FixtureProfile;
  /** The draft's text when opened; empty when it is a draft nobody saved yet. */
  opening: string;
  notes: HelpNote[];
}

export const draftText = (draft: FixtureProfile): string => JSON.stringify(draft);

export function openDraft(start: EditorStart): OpenedDraft {
  switch (start.kind) {
    case "edit":
    case "fresh": {
      const draft = completeProfile(structuredClone(start.def));
      return { draft, opening: draftText(draft), notes: [] };
    }
    case "copy": {
      const draft = completeProfile(copyForEditing(start.from, start.modeId));
      return { draft, opening: draftText(draft), notes: [] };
    }
    case "read": {
      const draft = completeProfile(structuredClone(start.def));
      return { draft, opening: "", notes: notesFromManual(draft, start.checks) };
    }
  }
}

/** Closing asks "Discard changes?" only when the draft differs from the one opened. */
export const closeAsks = (opening: string, draft: FixtureProfile): boolean => draftText(draft) !== opening;

/** Every change of the draft: the tables its channels need filled in, and the notes moved along. */
export function changeDraft(
  before: FixtureProfile,
  next: FixtureProfile,
  notes: readonly HelpNote[],
  edit?: RowEdit,
): { draft: FixtureProfile; notes: HelpNote[] } {
  const draft = completeProfile(next);
  return { draft, notes: remapNotes(before, draft, notes, edit) };
}
