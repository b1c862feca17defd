// Where the tester panel puts each channel, and how a section names its channels.
import { translate } from "../../../base/i18n";
import { isEmitter } from "../../../library/colour";
import type { Part } from "../../../library/profile";

export const TESTER_SECTIONS = ["general", "color", "beam", "ring", "cells", "other"] as const;
export type TesterSection = (typeof TESTER_SECTIONS)[number];

const GENERAL = new Set(["pan", "tilt", "panTiltSpeed", "dimmer", "strobe", "shutter"]);
const COLOR = new Set(["colorWheel", "laserColor", "colorTemp", "cyan", "magenta", "cto", "ctb"]);
const BEAM = new Set(["gobo", "rotatingGobo", "goboRotation", "prism", "prismRotation", "focus", "zoom", "frost", "iris", "mirror", "laserPattern", "rotation"]);

export function channelSection(part: Part, attr: string): TesterSection {
  if (part === "ring") return "ring";
  if (part === "cells") return "cells";
  const base = attr.endsWith("Fine") ? attr.slice(0, -4) : attr;
  if (GENERAL.has(base)) return "general";
  if (isEmitter(base) || COLOR.has(base) || /^bg[A-Z]/.test(base) || /^derbyColor\d*$/.test(base)) return "color";
  if (BEAM.has(base)) return "beam";
  return "other";
}

export function sectionTitle(section: TesterSection, hasGoboWheel: boolean): string {
  switch (section) {
    case "general":
      return translate("tester section\u0004General");
    case "color":
      return translate("Color");
    case "beam":
      return hasGoboWheel ? translate("Gobo") : translate("tester section\u0004Beam");
    case "ring":
      return translate("Ring");
    case "cells":
      return translate("Cells");
    case "other":
      return translate("tester section\u0004Other");
  }
}

/** Channel numbers as runs: "1–4, 7". */
export function channelRuns(numbers: readonly number[]): string {
  const sorted = [...new Set(numbers)].sort((a, b) => a - b);
  const runs: string[] = [];
  for (let i = 0; i < sorted.length; ) {
    let j = i;
    while (j + 1 < sorted.length && sorted[j + 1] === sorted[j] + 1) j++;
    runs.push(j === i ? String(sorted[i]) : `${sorted[i]}–${sorted[j]}`);
    i = j + 1;
  }
  return runs.join(", ");
}
