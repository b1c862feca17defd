// The fixture editor as the editor page opens it: the new-fixture dialog first for a new
// fixture, then the editor; saving goes to the user's fixtures through the native side.
import { useState } from "react";
import { BUILT_IN_PROFILES } from "../../../library/builtin";
import type { FixtureLibrary } from "../../../library/library";
import type { FixtureProfile } from "../../../library/profile";
import type { ShowDocument } from "../../../show/showDocument";
import type { EditorStart as HostStart } from "../../../slots/editorSlots";
import type { UserFixtures } from "../../../library/import/fixtureFiles/importIntoLibrary";
import type { EditorStart } from "../dialogStart";
import { NewFixtureDialog } from "../newFixture/NewFixtureDialog";
import { FixtureEditor } from "./FixtureEditor";

export interface FixtureEditorModalProps {
  start: HostStart;
  show?: ShowDocument;
  library: FixtureLibrary;
  userFixtures: Pick<UserFixtures, "save" | "userCopy">;
  onSaved(profile: FixtureProfile): void;
  onUse?: (pick: { fixtureId: string; modeId: string }) => void;
  onClose(): void;
}

/** The stored versions of a fixture being edited: its user copy and the show's own copy. */
export function savedVersions(library: FixtureLibrary, show: ShowDocument | undefined, id: string): FixtureProfile[] {
  const own = show?.customFixtures?.find((f) => f.id === id) as FixtureProfile | undefined;
  return [library.inLayer("user", id), own].filter((p): p is FixtureProfile => p !== undefined);
}

export function FixtureEditorModal({ start, show, library, userFixtures, onSaved, onUse, onClose }: FixtureEditorModalProps) {
  const [begun, setBegun] = useState<EditorStart | null>(start.kind === "new" ? null : start);
  if (!begun)
    return (
      <NewFixtureDialog
        seed={start.kind === "new" ? start.seed : undefined}
        library={library}
        builtIn={BUILT_IN_PROFILES}
        onStart={(def) => setBegun({ kind: "fresh", def })}
        onRead={(draft) => setBegun({ kind: "read", def: draft.def, checks: draft.checks })}
        onUse={onUse}
        onClose={onClose}
        userFixtures={userFixtures}
      />
    );
  const saved = begun.kind === "edit" ? savedVersions(library, show, begun.def.id) : [];
  return <FixtureEditor start={begun} show={show} saved={saved} store={(profile) => userFixtures.save(profile)} onSaved={onSaved} onClose={onClose} />;
}
