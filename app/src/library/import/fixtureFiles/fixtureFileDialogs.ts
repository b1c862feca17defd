// Exporting a fixture to its own file and importing one the user picks, through the
// native save and open dialogs.

import type { FixtureProfile } from "../../profile";
import { fixtureFileName, ownFixtureFile, type ImportResult } from "./fixtureFile";
import { importFixtureFile } from "./importFixtureFile";
import type { FileFilter, FixtureFileIo } from "../../../base/bridge/dialogs";

export type { FileFilter, FixtureFileIo };

export async function exportFixtureToFile(profile: FixtureProfile, io: FixtureFileIo): Promise<string | null> {
  const path = await io.saveDialog({ defaultPath: fixtureFileName(profile), filters: [{ name: "lumvik fixture", extensions: ["json"] }] });
  if (!path) return null;
  await io.exportFixtureFile(path, ownFixtureFile(profile));
  return path;
}

export async function importFixtureFromFile(io: FixtureFileIo, makers: readonly string[] = []): Promise<ImportResult | null> {
  const path = await io.openDialog({
    multiple: false,
    directory: false,
    filters: [{ name: "Fixture (lumvik, Open Fixture Library, QLC+, GDTF)", extensions: ["json", "qxf", "gdtf"] }],
  });
  if (!path) return null;
  return importFixtureFile(await io.readFixtureFile(path), makers);
}
