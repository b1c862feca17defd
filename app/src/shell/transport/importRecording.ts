// Importing a capture or recording: the open dialog, then import_capture, then the list again.
import { translate } from "../../base/i18n";
import type { Bridge } from "../../base/bridge/bridge";
import { dialogs as shellDialogs } from "../../base/bridge/dialogs";
import { errorText } from "../../base/errorText";

export interface ImportDeps {
  bridge: Pick<Bridge, "importCapture">;
  openFile?: typeof shellDialogs.openFile;
  showToast(text: string, error?: boolean): void;
  listRecordings(): Promise<void>;
}

export async function importRecording({ bridge, openFile = shellDialogs.openFile, showToast, listRecordings }: ImportDeps) {
  let path: string | null;
  try {
    path = await openFile({
      title: translate("Import a phase 0 capture or a lumvik recording"),
      filters: [{ name: translate("Captures and recordings"), extensions: ["jsonl", "lumvikrec"] }],
    });
  } catch (failure) {
    showToast(errorText(failure), true);
    return;
  }
  if (path === null) return;
  try {
    const summary = await bridge.importCapture(path);
    const meta = (summary.meta ?? {}) as { name?: unknown };
    showToast(translate("Imported “{0}”.", { 0: typeof meta.name === "string" ? meta.name : summary.file }));
  } catch (failure) {
    showToast(errorText(failure), true);
  }
  await listRecordings();
}
