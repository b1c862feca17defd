// The texts of GDTF Share's rows and failures, all in the interface language.
import { translate } from "../../base/i18n";
import type { ShareFixture, UploaderKind } from "./shareTypes";

/** The text a failed list load or download shows, by the rejection's code. */
export function shareErrorText(error: unknown): string {
  const code = error && typeof error === "object" ? (error as { code?: unknown }).code : undefined;
  switch (code) {
    case "offline":
      return translate("Can't get GDTF Share's fixtures. Check your internet connection.");
    case "unavailable":
      return translate("GDTF Share isn't available right now. Try again later.");
    case "busy":
      return translate("Too many requests to GDTF Share at once. Wait a minute, then try again.");
    case "notFound":
      return translate("This fixture isn't in GDTF Share anymore.");
    case "tooBig":
      return translate("This GDTF file is too big for lumvik.");
    case "notGdtf":
      return translate("GDTF Share sent a file that isn't a GDTF fixture.");
  }
  if (typeof error === "string") return error;
  return translate("Something went wrong getting GDTF Share's fixtures. Try again later.");
}

/** "8 ch" or "8–16 ch" over the modes' footprints above 0; empty without any. */
export function modeChannelsText(row: Pick<ShareFixture, "modes">): string {
  const counts = (Array.isArray(row.modes) ? row.modes : []).map((mode) => mode[1]).filter((n) => n > 0);
  if (counts.length === 0) return "";
  const low = Math.min(...counts);
  const high = Math.max(...counts);
  return low === high ? translate("{0} ch", { 0: low }) : translate("{0}–{1} ch", { 0: low, 1: high });
}

export interface SourceLabel {
  label: string;
  short: string;
  tooltip: string;
}

/** The badge of a row by its uploader kind; unknown when the kind is not known. */
export function sourceLabel(kind: UploaderKind | undefined): SourceLabel {
  if (kind === "manufacturer") {
    return {
      label: "GDTF · " + translate("uploader\u0004Manufacturer"),
      short: "GDTF · " + translate("uploader short\u0004Manuf."),
      tooltip: translate("A GDTF file from GDTF Share, uploaded by the manufacturer."),
    };
  }
  if (kind === "user") {
    const user = "GDTF · " + translate("uploader\u0004User");
    return { label: user, short: user, tooltip: translate("A GDTF file from GDTF Share, uploaded by a GDTF Share user.") };
  }
  return {
    label: "GDTF",
    short: "GDTF",
    tooltip: translate("A GDTF file from GDTF Share, uploaded by the manufacturer or another user."),
  };
}
