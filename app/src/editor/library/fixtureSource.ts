// Where a library fixture comes from, as the mark its rows and details carry: checked by us
// against the manual, an open library, a GDTF file, or the user's own.
import { translate } from "../../base/i18n";
import type { FixtureLibrary } from "../../library/library";
import type { FixtureProfile } from "../../library/profile";
import { fixtureLibrary } from "../../library/shared";
import { sourceLabel as shareSourceLabel } from "../share/shareText";
import type { UploaderKind } from "../share/shareTypes";

export type SourceMarkKind = "verified" | "qlcplus" | "ofl" | "gdtf" | "user";

/** What these helpers read of the library. */
export type SourceLibrary = Pick<FixtureLibrary, "get" | "inLayer">;

/** A built-in fixture with a manual and checks, unless the mode named is marked unverified. */
export function isVerified(fixture: FixtureProfile | undefined, modeId?: string, library: SourceLibrary = fixtureLibrary): boolean {
  if (!fixture || library.inLayer("built-in", fixture.id) !== fixture) return false;
  if (typeof fixture.manual !== "string" || fixture.manual === "") return false;
  if (!Array.isArray(fixture.checks) || fixture.checks.length === 0) return false;
  const mode = modeId === undefined ? undefined : fixture.modes.find((m) => m.id === modeId);
  return !mode?.unverified;
}

const sourceOf = (fixture: FixtureProfile | undefined) => (fixture?.source ?? {}) as { library?: unknown; version?: unknown; uploader?: unknown };

export function fixtureSource(id: string, modeId?: string, library: SourceLibrary = fixtureLibrary): SourceMarkKind | undefined {
  if (id.startsWith("ofl/")) return "ofl";
  if (id.startsWith("qlcplus/")) return "qlcplus";
  const fixture = library.get(id);
  if (id.startsWith("user/")) {
    const source = sourceOf(fixture);
    const version = source.version;
    return source.library === "gdtf" && version !== undefined && version !== null && version !== "" ? "gdtf" : "user";
  }
  return isVerified(fixture, modeId, library) ? "verified" : undefined;
}

/** The GDTF uploader kind a library fixture's source records. */
export function uploaderOf(id: string, library: SourceLibrary = fixtureLibrary): UploaderKind | undefined {
  const uploader = sourceOf(library.get(id)).uploader;
  return uploader === "manufacturer" || uploader === "user" ? uploader : undefined;
}

export interface MarkLabel {
  label: string;
  tip: string;
  /** The short form rows use (differs only for GDTF). */
  short: string;
}

export const verifiedTip = () => translate("Checked by lumvik against the manufacturer's manual.");

export function sourceLabel(mark: SourceMarkKind, uploader?: UploaderKind): MarkLabel {
  switch (mark) {
    case "verified":
      return { label: translate("Verified"), short: translate("Verified"), tip: verifiedTip() };
    case "qlcplus":
      return { label: "QLC+", short: "QLC+", tip: translate("From QLC+, a free fixture library written by its community.") };
    case "ofl":
      return { label: "OFL", short: "OFL", tip: translate("From Open Fixture Library, a free fixture library written by its community.") };
    case "gdtf": {
      const share = shareSourceLabel(uploader);
      return { label: share.label, short: share.short, tip: share.tooltip };
    }
    case "user":
      return { label: translate("Yours"), short: translate("Yours"), tip: translate("A fixture you made or added in lumvik.") };
  }
}
