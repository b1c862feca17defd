// The channel counts of a library entry as its rows show them.
import { translate } from "../../base/i18n";
import type { LibraryEntry } from "../../library/library";

/** "{0} ch" or "{0}–{1} ch" over the entry's fewest and most channels; empty without any. */
export function channelRangeText(entry: Pick<LibraryEntry, "channels">): string {
  const [low, high] = entry.channels;
  if (high <= 0) return "";
  return low === high ? translate("{0} ch", { 0: high }) : translate("{0}–{1} ch", { 0: low, 1: high });
}

/** The distinct channel counts of the modes: "8 · 12 ch", or "1–9 ch" for more than three. */
export function footprintsText(modes: readonly (readonly [string, number])[]): string {
  const counts = [...new Set(modes.map((mode) => mode[1]).filter((n) => n > 0))].sort((a, b) => a - b);
  if (counts.length === 0) return "";
  const text = counts.length > 3 ? `${counts[0]}–${counts[counts.length - 1]}` : counts.join(" · ");
  return translate("{0} ch", { 0: text });
}
