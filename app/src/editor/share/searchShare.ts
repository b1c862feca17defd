// Searching GDTF Share's rows: every word of the query somewhere in the row's manufacturer,
// fixture, name or long name, in any case. Runs on every keystroke over tens of thousands of
// rows, so each row's text is made once per list.
import type { ShareFixture } from "./shareTypes";

const haystacks = new WeakMap<readonly ShareFixture[], string[]>();

function haystacksOf(rows: readonly ShareFixture[]): string[] {
  let texts = haystacks.get(rows);
  if (!texts) {
    texts = rows.map((row) => [row.manufacturer, row.fixture, row.name ?? "", row.longName ?? ""].join(" ").toLowerCase());
    haystacks.set(rows, texts);
  }
  return texts;
}

export function queryWords(query: string): string[] {
  return query.toLowerCase().split(/\s+/).filter((word) => word.length > 0);
}

/** The matching rows in list order; all rows for a blank query. */
export function searchShare(rows: readonly ShareFixture[], query: string): ShareFixture[] {
  const words = queryWords(query);
  if (words.length === 0) return [...rows];
  const texts = haystacksOf(rows);
  const found: ShareFixture[] = [];
  for (let i = 0; i < rows.length; i++) {
    const text = texts[i]!;
    if (words.every((word) => text.includes(word))) found.push(rows[i]!);
  }
  return found;
}
