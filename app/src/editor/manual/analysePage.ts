// Reading a PDF page's text items as rows of a table, scoring how much the rows look like a
// DMX table, and guessing their language. Pure: pdf.js hands the items in, Vitest tests them.

export interface TextItemLike {
  str: string;
  transform: number[];
  width?: number;
  height?: number;
}

export interface AnalysedPage {
  page: number;
  rows: string[];
  score: number;
  language: string | null;
}

interface Placed {
  text: string;
  x: number;
  y: number;
  width: number;
  height: number;
}

export const kChannelRow = /^(?:ch\.?\s?)?(\d{1,3})(?:\s*\|\s*|\s+)\S/i;
export const kDotLeader = /\.{4,}|…{2,}|(?:\. ){3,}/;
export const kStartsWithRange = /^\d{1,3}\s?[-~–—]\s?\d{1,3}\b/;
const kValueRange = /\b(\d{1,3})\s?[-~–—]\s?(\d{1,3})\b/g;
const kDmxWord = /\bDMX\b/gi;
const kChannelWord = /\b(?:ch|channel|kanal|canal|canale)\.?\s?\d{1,3}\b/gi;

function place(item: TextItemLike): Placed | null {
  if (typeof item.str !== "string" || item.str.trim() === "") return null;
  if (!Array.isArray(item.transform) || item.transform.length < 6) return null;
  const t = item.transform;
  const height = item.height || Math.abs(t[3]!) || 1;
  return { text: item.str, x: t[4]!, y: t[5]!, width: item.width ?? 0, height };
}

/** The items as text rows, top to bottom; " | " marks a wide gap between two items. */
export function rowsOf(items: readonly TextItemLike[]): string[] {
  const placed = items.map(place).filter((p): p is Placed => p !== null);
  placed.sort((a, b) => b.y - a.y || a.x - b.x);
  const rows: Placed[][] = [];
  for (const item of placed) {
    const row = rows[rows.length - 1];
    const first = row?.[0];
    if (row && first && Math.abs(item.y - first.y) <= 0.5 * Math.max(item.height, first.height)) row.push(item);
    else rows.push([item]);
  }
  return rows.map((row) => {
    row.sort((a, b) => a.x - b.x);
    let text = row[0]!.text;
    for (let i = 1; i < row.length; i++) {
      const previous = row[i - 1]!;
      const item = row[i]!;
      const gap = item.x - (previous.x + previous.width);
      const h = Math.max(previous.height, item.height);
      text += (gap > 0.6 * h ? " | " : gap > 0.1 * h ? " " : "") + item.text;
    }
    return text;
  });
}

export function isChannelRow(row: string): boolean {
  return kChannelRow.test(row) && !kDotLeader.test(row);
}

/** Value ranges in a text: "0-255", "10 – 20"; the first number below the second, the second at most 255. */
export function valueRanges(text: string): number {
  let count = 0;
  for (const match of text.matchAll(kValueRange)) {
    const low = Number(match[1]);
    const high = Number(match[2]);
    if (low < high && high <= 255) count++;
  }
  return count;
}

const countOf = (text: string, pattern: RegExp): number => text.match(pattern)?.length ?? 0;

export function scoreRows(rows: readonly string[]): number {
  const channelRows = rows.filter(isChannelRow).length;
  const rangeRows = rows.filter((row) => valueRanges(row) > 0).length;
  if (channelRows < 3 && rangeRows < 3) return 0;
  const text = rows.join("\n");
  return 2 * countOf(text, kDmxWord) + 2 * countOf(text, kChannelWord) + channelRows + valueRanges(text);
}

const kLanguageWords: Record<string, string[]> = {
  en: "the and of to with is for from channel function speed fast slow off red white wheel sound".split(" "),
  de: "der die und mit ist für nicht bis von kanal funktion schnell langsam aus rot weiß rad".split(" "),
  es: "el los las y sin hasta función velocidad oscuro encendido efecto rojo blanco rueda sonido".split(" "),
  fr: "le les et des du pour avec sans fonction vitesse rapide lent éteint rouge blanc roue".split(" "),
  it: "il di che della dello senza funzione velocità veloce spento effetto rosso bianco ruota suono".split(" "),
  pt: "os não com até sem função velocidade escuro desligado ligado efeito vermelho branco roda som".split(" "),
};
const kLanguageSets = Object.entries(kLanguageWords).map(([language, words]) => [language, new Set(words)] as const);

/** The language with the most listed words: at least 3, and strictly more than the next. */
export function detectLanguage(text: string): string | null {
  const words = text.toLowerCase().split(/[^\p{L}]+/u);
  const hits = kLanguageSets.map(([language, set]) => [language, words.filter((w) => set.has(w)).length] as const);
  hits.sort((a, b) => b[1] - a[1]);
  const [best, next] = hits;
  if (!best || best[1] < 3 || (next && next[1] >= best[1])) return null;
  return best[0];
}

export function analysePage(page: number, items: readonly TextItemLike[]): AnalysedPage {
  const rows = rowsOf(items);
  return { page, rows, score: scoreRows(rows), language: detectLanguage(rows.join("\n")) };
}
