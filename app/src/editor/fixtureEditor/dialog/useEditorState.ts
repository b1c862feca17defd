// The fixture editor's state: the draft and its notes, the active mode, the deleted mode
// that can come back, and what the save said. Every change of the draft is completed and
// carries the help-wanted notes along with their channels.
import { useCallback, useState } from "react";
import type { FixtureProfile, Mode } from "../../../library/profile";
import { validateProfile } from "../../../library/validate";
import { changeDraft, type EditorStart, openDraft } from "../dialogStart";
import type { HelpNote, RowEdit } from "../helpNotes";
import { autoModeName, patchMode } from "../modeNames";
import { addMode, type DeletedMode, deleteMode, restoreMode } from "../modeTabs";

export interface EditorState {
  draft: FixtureProfile;
  opening: string;
  notes: HelpNote[];
  active: number;
  deleted: DeletedMode | null;
  /** The last draft that passed the schema check, for the preview. */
  valid: FixtureProfile | null;
}

/** Whether the draft passes the schema check with placeholder names (for the preview). */
function checksOut(draft: FixtureProfile): boolean {
  const named: FixtureProfile = {
    ...draft,
    manufacturer: draft.manufacturer.trim() || "Maker",
    model: draft.model.trim() || "Model",
    modes: draft.modes.map((m) => (m.name.trim() === "" ? { ...m, name: autoModeName(m) } : m)),
  };
  return validateProfile(named).length === 0;
}

function initial(start: EditorStart): EditorState {
  const { draft, opening, notes } = openDraft(start);
  return { draft, opening, notes, active: 0, deleted: null, valid: checksOut(draft) ? draft : null };
}

export function useEditorState(start: EditorStart) {
  const [state, setState] = useState(() => initial(start));

  const apply = useCallback((change: (s: EditorState) => { draft: FixtureProfile; active?: number; deleted?: DeletedMode | null; edit?: RowEdit }) => {
    setState((s) => {
      const out = change(s);
      const { draft, notes } = changeDraft(s.draft, out.draft, s.notes, out.edit);
      const active = Math.max(0, Math.min(draft.modes.length - 1, out.active ?? s.active));
      return { ...s, draft, notes, active, deleted: out.deleted === undefined ? s.deleted : out.deleted, valid: checksOut(draft) ? draft : s.valid };
    });
  }, []);

  return {
    state,
    setDraft: (draft: FixtureProfile) => apply(() => ({ draft })),
    /** One of the names, on the draft as it stands when the change is made (changes may queue). */
    setName: (field: "manufacturer" | "model", text: string) => apply((s) => ({ draft: { ...s.draft, [field]: text } })),
    /** A change to the active mode, its automatic name following its channel count. */
    patchActive: (changes: Partial<Mode>, edit?: RowEdit) =>
      apply((s) => {
        const modes = s.draft.modes.map((m, i) => (i === s.active ? patchMode(m, changes, s.draft.modes.filter((_, j) => j !== i)) : m));
        return { draft: { ...s.draft, modes }, edit };
      }),
    renameMode: (index: number, name: string) =>
      apply((s) => ({ draft: { ...s.draft, modes: s.draft.modes.map((m, i) => (i === index ? { ...m, name } : m)) } })),
    select: (active: number) => setState((s) => ({ ...s, active })),
    addMode: () => apply((s) => ({ ...addMode(s.draft, s.active), deleted: null })),
    deleteMode: () =>
      apply((s) => {
        const out = deleteMode(s.draft, s.active);
        return out ? { draft: out.draft, active: out.active, deleted: out.deleted } : { draft: s.draft };
      }),
    undoDelete: () =>
      apply((s) => (s.deleted ? { ...restoreMode(s.draft, s.deleted), deleted: null } : { draft: s.draft })),
  };
}
