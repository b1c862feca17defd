// The import dialog's texts that depend on what was read: a failed read, the project's
// version and saving time, and the live check's badge.
import { currentLanguage, translate } from "../../base/i18n";
import type { SoundSwitchVersion } from "../../base/bridge/types";
import type { LiveCheck, UncoveredSpan } from "../import/liveCheck";

/** The SoundSwitch versions whose venue files this reader was checked against (major.minor). */
export const TESTED_VERSIONS: readonly string[] = ["2.11"];

export interface ReadFailure {
  kind: string;
  message: string;
}

/** A rejection of the project reader as {kind, message}; anything else counts as an I/O failure. */
export function readFailure(reason: unknown): ReadFailure {
  if (typeof reason === "object" && reason !== null) {
    const { kind, message } = reason as Record<string, unknown>;
    if (typeof kind === "string" && typeof message === "string") return { kind, message };
  }
  const text = typeof reason === "string" ? reason : reason instanceof Error ? reason.message : JSON.stringify(reason) ?? String(reason);
  return { kind: "io", message: text };
}

/** What a failed read says; the error's own message goes under it for the other kinds. */
export function failureText(failure: ReadFailure): string {
  switch (failure.kind) {
    case "not-a-project":
      return translate("This folder isn't a SoundSwitch project. Its name ends in .ssproj.");
    case "kept-changing":
      return translate("SoundSwitch was saving the project. Try again in a moment.");
    default:
      return translate("lumvik couldn't read this project.");
  }
}

/** "2.11", or null for a project without a version. */
export const showsMessage = (failure: ReadFailure): boolean => failure.kind !== "not-a-project" && failure.kind !== "kept-changing";

export const versionText = (version: SoundSwitchVersion | null | undefined): string | null =>
  version && Number.isInteger(version.major) && Number.isInteger(version.minor) ? `${version.major}.${version.minor}` : null;

/** "Saved {date and time}", then " · SoundSwitch {major}.{minor}" when the version is known. */
export function savedText(savedMs: number, version: SoundSwitchVersion | null | undefined): string {
  const when = new Intl.DateTimeFormat(currentLanguage(), { dateStyle: "medium", timeStyle: "short" }).format(new Date(savedMs));
  const saved = translate("Saved {0}", { 0: when });
  const known = versionText(version);
  return known ? `${saved} · SoundSwitch ${known}` : saved;
}

export const BADGE_RANGES_SHOWN = 3;

const rangeText = (span: UncoveredSpan): string => (span.from === span.to ? `${span.from}` : `${span.from}–${span.to}`);

// The ranges per universe, at most `limit` each (then "…"); universe 1 alone needs no name.
function rangesText(spans: readonly UncoveredSpan[], limit: number): string {
  const universes = [...new Set(spans.map((s) => s.universe))].sort((a, b) => a - b);
  const listed = (universe: number) => {
    const own = spans.filter((s) => s.universe === universe).sort((a, b) => a.from - b.from);
    const shown = own.slice(0, limit).map(rangeText).join(", ");
    return own.length > limit ? `${shown}, …` : shown;
  };
  if (universes.length === 1 && universes[0] === 1) return listed(1);
  return universes.map((u) => translate("{0} in universe {1}", { 0: listed(u), 1: u })).join("; ");
}

export interface BadgeText {
  /** The warning shown beside "SoundSwitch", or null. */
  warning: string | null;
  tip: string;
  tone: "idle" | "good" | "warn";
}

export function liveBadgeText(check: LiveCheck): BadgeText {
  if (check.kind === "silent") return { warning: null, tip: translate("Play a track in SoundSwitch to check the addresses against what it sends."), tone: "idle" };
  if (check.kind === "matches") return { warning: null, tip: translate("Every channel SoundSwitch sends has a fixture here."), tone: "good" };
  const one = check.spans.length === 1 && check.spans[0]!.from === check.spans[0]!.to;
  const say = (ranges: string) =>
    one
      ? translate("Channel {0} gets DMX, and no fixture here uses it", { 0: ranges })
      : translate("Channels {0} get DMX, and no fixture here uses them", { 0: ranges });
  return { warning: say(rangesText(check.spans, BADGE_RANGES_SHOWN)), tip: say(rangesText(check.spans, Infinity)), tone: "warn" };
}
