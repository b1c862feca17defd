// The names of shows: cutting a name to its limit without breaking a character, numbering
// new and copied shows, and the labels that tell shows of the same name apart.
import type { ShowInfo } from "../../base/bridge/types";

export const SHOW_NAME_LIMIT = 60;
export const EVENT_SENTENCE_LIMIT = 300;

/** Where a character may be cut off (offsets in UTF-16 units), by the platform's segmenter. */
function graphemeStarts(text: string): number[] {
  const Segmenter = (Intl as { Segmenter?: typeof Intl.Segmenter }).Segmenter;
  if (Segmenter) return [...new Segmenter(undefined, { granularity: "grapheme" }).segment(text)].map((s) => s.index);
  return fallbackGraphemeStarts(text);
}

const isRegionalIndicator = (cp: number) => cp >= 0x1f1e6 && cp <= 0x1f1ff;

/** Where there is no segmenter: a character joins the one before it when it extends it
 *  (a mark, a skin tone, a tag, a joiner or what follows one, a flag's second letter). */
export function fallbackGraphemeStarts(text: string): number[] {
  const starts: number[] = [];
  let offset = 0;
  let previous = -1;
  let regionalRun = 0;
  for (const char of text) {
    const cp = char.codePointAt(0)!;
    const joins =
      previous !== -1 &&
      (/\p{M}/u.test(char) ||
        cp === 0x200d ||
        (cp >= 0x1f3fb && cp <= 0x1f3ff) ||
        (cp >= 0xe0020 && cp <= 0xe007f) ||
        previous === 0x200d ||
        (isRegionalIndicator(cp) && regionalRun % 2 === 1));
    regionalRun = isRegionalIndicator(cp) ? regionalRun + 1 : 0;
    if (!joins) starts.push(offset);
    offset += char.length;
    previous = cp;
  }
  return starts;
}

/** The longest start of the text within `limit` UTF-16 units that ends between characters. */
export function truncateName(text: string, limit: number): string {
  if (text.length <= limit) return text.trimEnd();
  let end = 0;
  for (const start of graphemeStarts(text)) {
    if (start > limit) break;
    end = start;
  }
  return text.slice(0, end).trimEnd();
}

/** The base with the first free number from `first` on, cut so that it stays within the limit. */
export function numberedName(base: string, names: ReadonlySet<string>, first = 2): string {
  for (let n = first; ; n++) {
    const suffix = ` ${n}`;
    const candidate = truncateName(base, SHOW_NAME_LIMIT - suffix.length) + suffix;
    if (!names.has(candidate)) return candidate;
  }
}

const namesOf = (shows: readonly ShowInfo[]) => new Set(shows.map((s) => s.name));

/** The name within the limit, numbered when a show already has it. */
export function uniqueShowName(name: string, shows: readonly ShowInfo[]): string {
  const cut = truncateName(name, SHOW_NAME_LIMIT);
  const names = namesOf(shows);
  return names.has(cut) ? numberedName(cut, names) : cut;
}

/** The name proposed for a copy: "Gig 2" becomes "Gig 3" when a show is called "Gig". */
export function nextShowName(name: string, shows: readonly ShowInfo[]): string {
  const match = /^(.*) (\d+)$/.exec(name);
  if (match) {
    const base = match[1];
    const number = Number(match[2]);
    if (number >= 2 && Number.isSafeInteger(number + 1) && shows.some((s) => s.name === base)) {
      return numberedName(base, namesOf(shows), number + 1);
    }
  }
  return uniqueShowName(name, shows);
}

export interface ShowLabel {
  label: string;
  suffix: string;
}

/** Each show's label: its name, or for names that shows share, the name and " (n)". */
export function showLabels(shows: readonly ShowInfo[]): Map<string, ShowLabel> {
  const names = namesOf(shows);
  const shared = new Map<string, number>();
  for (const show of shows) shared.set(show.name, (shared.get(show.name) ?? 0) + 1);
  const given = new Set<string>();
  const counters = new Map<string, number>();
  const labels = new Map<string, ShowLabel>();
  for (const show of shows) {
    if (shared.get(show.name) === 1) {
      labels.set(show.id, { label: show.name, suffix: "" });
      given.add(show.name);
      continue;
    }
    let n = counters.get(show.name) ?? 0;
    let suffix: string;
    do suffix = ` (${++n})`;
    while (names.has(show.name + suffix) || given.has(show.name + suffix));
    counters.set(show.name, n);
    given.add(show.name + suffix);
    labels.set(show.id, { label: show.name + suffix, suffix });
  }
  return labels;
}
