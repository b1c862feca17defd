// The plan's paper (landscape, in points) by the region of the page's language, and the
// scales it is drawn at.

export interface Paper {
  name: "Letter" | "A4";
  width: number;
  height: number;
}

export const LETTER: Paper = { name: "Letter", width: 792, height: 612 };
export const A4: Paper = { name: "A4", width: 841.89, height: 595.28 };

const LETTER_REGIONS = new Set(["US", "CA", "MX", "PR", "PH", "CL", "CO", "CR", "GT", "PA", "DO", "VE", "SV", "NI", "419"]);

/** The region of a language tag, filled in by the likely-subtags rule ("en" → US); null when unreadable. */
export function languageRegion(language: string): string | null {
  try {
    return new Intl.Locale(language).maximize().region ?? null;
  } catch {
    return null;
  }
}

export function paperFor(language: string): Paper {
  const region = languageRegion(language);
  return region !== null && LETTER_REGIONS.has(region) ? LETTER : A4;
}

export const SCALES = [20, 25, 50, 75, 100, 125, 150, 200, 250, 300, 400, 500, 750, 1000, 1500, 2000] as const;

/** Points per metre at 1:N. */
export const pointsPerMetre = (scale: number): number => 72000 / 25.4 / scale;
