// Downloading one GDTF Share row and turning it into a user profile with the GDTF importer,
// the row's rid, creator and uploader kind going into the profile's source.
import { bridge, type Bridge } from "../../base/bridge/bridge";
import { importGdtf } from "../../library/import/fixtureFiles/importFixtureFile";
import type { ImportResult } from "../../library/import/fixtureFiles/fixtureFile";
import { uploaderKind, type ShareFixture } from "./shareTypes";

export type ShareDownloader = Pick<Bridge, "gdtfShareDownload">;

/** Rejects with the download's rejection; an archive that is no usable fixture is {error}. */
export async function downloadShareFixture(row: ShareFixture, source: ShareDownloader = bridge): Promise<ImportResult> {
  const description = await source.gdtfShareDownload(row.rid);
  return importGdtf(description, { rid: row.rid, creator: row.creator, uploader: uploaderKind(row) });
}
