// The editor's "Import from SoundSwitch…" dialog slot: the fixtures it adds are placed around
// the room in one undoable edit, the last one is selected and a toast says how many came in.
import { translate } from "../../i18n";
import { fixtureLibrary } from "../../library/shared";
import { markAdded } from "../../editor/recentlyAdded";
import type { DialogSlotProps } from "../../shell/root/editorSlots";
import type { ShowFixture } from "../../show/showDocument";
import { placeImported } from "../import/placeImported";
import { ImportDialog } from "./ImportDialog";

export const addedText = (fixtures: readonly ShowFixture[]): string =>
  fixtures.length === 1
    ? translate("Added {0} from SoundSwitch.", { 0: fixtures[0]!.name })
    : translate("Added {0} fixtures from SoundSwitch.", { 0: fixtures.length });

export function SoundSwitchImport(context: DialogSlotProps) {
  const { document, onClose } = context;
  if (!document.loaded) return null;
  return (
    <ImportDialog
      show={document.show}
      onClose={onClose}
      onOpenShareSite={() => void context.bridge.openGdtfShareSite().catch(() => undefined)}
      // The fixture editor has no host yet: without it the picker offers no "Create a Fixture".
      onCreate={undefined}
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
