// The rules of the editor's number fields: which typed texts count, how the steppers
// step, and the initials of compact fields.

export type ReadNumber = { ok: true; value: number | null } | { ok: false };

/** A typed number within the bounds (rounded without decimals); empty only where "Mixed" shows. */
export function readFieldNumber(text: string, min: number, max: number, decimals = 0, allowEmpty = false): ReadNumber {
  const trimmed = text.trim();
  if (trimmed === "") return allowEmpty ? { ok: true, value: null } : { ok: false };
  const n = Number(trimmed);
  if (!Number.isFinite(n)) return { ok: false };
  const value = decimals === 0 ? Math.round(n) : n;
  return value >= min && value <= max ? { ok: true, value } : { ok: false };
}

const roundTo = (v: number, places: number): number => {
  const k = 10 ** places;
  return Math.round(v * k) / k;
};

/** One stepper press: the step added, rounded to the field's decimals and held within the bounds. */
export function stepFieldNumber(value: number, step: number, direction: 1 | -1, min: number, max: number, decimals = 0): number {
  const sum = roundTo(value + direction * step, Math.max(6, decimals));
  return Math.min(max, Math.max(min, roundTo(sum, decimals)));
}

/** The shortest prefixes that tell the labels apart without regard to case, else the whole labels. */
export function shortLabels(labels: readonly string[]): string[] {
  const longest = Math.max(0, ...labels.map((l) => l.length));
  for (let n = 1; n < longest; n++) {
    const prefixes = labels.map((l) => l.slice(0, n));
    if (new Set(prefixes.map((p) => p.toLowerCase())).size === labels.length) return prefixes;
  }
  return [...labels];
}
