// The typed numbers of the editors' value fields: blanks, a sign, digits with "." or ","
// as the decimal mark (which may come first), an optional "%" or "s", blanks.

const NUMBER = /^\s*([+-]?)(\d*)(?:[.,](\d*))?(?:%|s)?\s*$/i;

export interface ValueRange {
  min: number;
  max: number;
  decimals: number;
}

/** round(x) is floor(x + 0.5), at the given number of decimals. */
export function roundTo(value: number, decimals: number): number {
  const scale = 10 ** decimals;
  return Math.floor(value * scale + 0.5) / scale;
}

export const clampTo = (value: number, { min, max }: ValueRange): number => Math.max(min, Math.min(max, value));

/** The typed value rounded and clamped, or null when the text is no number. */
export function parseValue(text: string, range: ValueRange): number | null {
  const match = NUMBER.exec(text);
  if (!match) return null;
  const [, sign, whole, fraction = ""] = match;
  if (whole === "" && fraction === "") return null;
  const value = Number(`${sign}${whole || "0"}.${fraction || "0"}`);
  if (!Number.isFinite(value)) return null;
  return clampTo(roundTo(value, range.decimals), range);
}

/** The value an arrow key gives: the typed value (else the current, else the minimum) moved by steps. */
export function steppedValue(text: string, current: number | null, range: ValueRange, step: number, steps: number): number {
  const from = parseValue(text, range) ?? current ?? range.min;
  return clampTo(roundTo(from + step * steps, range.decimals), range);
}
