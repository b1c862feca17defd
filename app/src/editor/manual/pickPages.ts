// Which pages of a manual hold its DMX table: pages that score high, the pages that carry
// their table on, in the interface language when the manual repeats it in several.
import { isChannelRow, kChannelRow, kDotLeader, kStartsWithRange, valueRanges, type AnalysedPage } from "./analysePage";

interface Taken {
  page: number;
  score: number;
  language: string | null;
}

/** Rows that start a channel: a channel row that is not a value range. */
function channelNumbers(rows: readonly string[]): number[] {
  const numbers: number[] = [];
  for (const row of rows) {
    if (!isChannelRow(row) || kStartsWithRange.test(row)) continue;
    numbers.push(Number(kChannelRow.exec(row)![1]));
  }
  return numbers;
}

/** Whether `page` goes on with the table that `previous` ended. */
function continuesTable(previous: AnalysedPage, page: AnalysedPage): boolean {
  const before = channelNumbers(previous.rows);
  if (before.length === 0 || valueRanges(page.rows.join("\n")) === 0) return false;
  const lastChannel = before[before.length - 1]!;
  for (const row of page.rows) {
    if (kDotLeader.test(row)) continue;
    if (kStartsWithRange.test(row)) return true;
    if (isChannelRow(row)) return Number(kChannelRow.exec(row)![1]) >= lastChannel;
  }
  return false;
}

export function pickManualPages(pages: readonly AnalysedPage[], limit = 4, interfaceLanguage = "en"): number[] {
  const ordered = [...pages].sort((a, b) => a.page - b.page);
  const taken: Taken[] = [];
  let previousTaken: Taken | undefined;
  ordered.forEach((page, i) => {
    const before = ordered[i - 1];
    const afterTaken = previousTaken !== undefined && before !== undefined && previousTaken.page === before.page;
    let take: Taken | undefined;
    if (page.score >= 8) {
      take = { page: page.page, score: page.score, language: page.language ?? (afterTaken ? previousTaken!.language : null) };
    } else if (afterTaken && continuesTable(before!, page)) {
      take = { page: page.page, score: previousTaken!.score, language: page.language ?? previousTaken!.language };
    }
    if (take) taken.push(take);
    previousTaken = take ?? previousTaken;
  });
  if (taken.length === 0) return [];

  const best = Math.max(...taken.map((t) => t.score));
  const candidates = taken.filter((t) => t.score >= 0.75 * best && t.language !== null).map((t) => t.language!);
  const wanted = interfaceLanguage.split("-")[0]!;
  const winner = candidates.includes(wanted) ? wanted : (candidates[0] ?? null);

  return taken
    .filter((t) => t.language === null || t.language === winner)
    .sort((a, b) => b.score - a.score || a.page - b.page)
    .slice(0, limit)
    .map((t) => t.page)
    .sort((a, b) => a - b);
}
