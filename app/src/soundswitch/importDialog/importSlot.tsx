// The editor's "Import from SoundSwitch…" dialog slot: the fixtures it adds are placed around
// the room in one undoable edit, the last one is selected and a toast says how many came in.
// "Create a Fixture" in its picker opens the fixture editor over it; the fixture saved there
// (or a library fixture used as it is) goes back to the picker's light.
import { useMemo, useState } from "react";
import { translate } from "../../base/i18n";
import type { FixtureProfile } from "../../library/profile";
import { bridgeUserFixtures, type UserFixtures } from "../../editor/addFixtures/services";
import { FixtureEditorModal } from "../../editor/fixtureEditor/dialog/FixtureEditorModal";
import { fixtureLibrary } from "../../library/shared";
import { markAdded } from "../../editor/recentlyAdded";
import type { DialogSlotProps, EditorSlots } from "../../slots/editorSlots";
import type { ShowFixture } from "../../show/showDocument";
import { placeImported } from "../import/placeImported";
import { ImportDialog, type ImportDialogProps } from "./ImportDialog";
import type { FixtureSeed } from "./ProfilePicker";

export const addedText = (fixtures: readonly ShowFixture[]): string =>
  fixtures.length === 1
    ? translate("Added {0} from SoundSwitch.", { 0: fixtures[0]!.name })
    : translate("Added {0} fixtures from SoundSwitch.", { 0: fixtures.length });

/** The SoundSwitch import's dialog in the editor window. */
export const soundSwitchImportSlots: EditorSlots = {
  dialogs: { soundSwitchImport: (props) => <SoundSwitchImport {...props} /> },
};

export function SoundSwitchImport(context: DialogSlotProps) {
  const { document, onClose } = context;
  const userFixtures = useMemo(() => bridgeUserFixtures(context.bridge, fixtureLibrary), [context.bridge]);
  if (!document.loaded) return null;
  return (
    <ImportWithEditor
      show={document.show}
      userFixtures={userFixtures}
      onClose={onClose}
      onOpenShareSite={() => void context.bridge.openGdtfShareSite().catch(() => undefined)}
      onAdd={(fixtures) => {
        onClose();
        if (fixtures.length === 0) return;
        document.commit((s) => placeImported(s, fixtureLibrary, fixtures));
        markAdded(fixtures.map((f) => f.id));
        context.select(fixtures[fixtures.length - 1]!.id);
        context.showToast(addedText(fixtures));
      }}
    />
  );
}

export interface ImportWithEditorProps extends Omit<ImportDialogProps, "onCreate" | "covered" | "created" | "onCreatedTaken"> {
  userFixtures: Pick<UserFixtures, "save" | "userCopy">;
}

/** The import dialog with the fixture editor its picker's "Create a Fixture" opens. */
export function ImportWithEditor({ userFixtures, ...props }: ImportWithEditorProps) {
  const [creating, setCreating] = useState<FixtureSeed | null>(null);
  const [created, setCreated] = useState<FixtureProfile | null>(null);
  const handBack = (profile: FixtureProfile | undefined): void => {
    setCreating(null);
    if (profile) setCreated(profile);
  };
  return (
    <>
      <ImportDialog {...props} onCreate={setCreating} covered={creating !== null} created={created} onCreatedTaken={() => setCreated(null)} />
      {creating && (
        <FixtureEditorModal
          start={{ kind: "new", seed: { manufacturer: creating.manufacturer, model: creating.model, channels: creating.channels ?? undefined, search: creating.search } }}
          show={props.show}
          library={fixtureLibrary}
          userFixtures={userFixtures}
          onSaved={handBack}
          onUse={(pick) => handBack(fixtureLibrary.get(pick.fixtureId))}
          onClose={() => setCreating(null)}
        />
      )}
    </>
  );
}
