// The built-in profiles that ship inside the page.
import type { FixtureProfile } from "../profile";
import { effectBar, parBar4 } from "./bars";
import { derbyRgbw, laserRg, strobeWhite } from "./effects";
import { spot, washRgbw } from "./heads";
import { parRgb, parRgbw, uplightRgbwaUv } from "./pars";
import { pixelTubeRgb, pixelTubeRgbw } from "./tubes";

/** The generic templates of the system's own, in the order of the new-fixture kinds. */
export const GENERIC_PROFILES: readonly FixtureProfile[] = [
  parRgb,
  parRgbw,
  uplightRgbwaUv,
  pixelTubeRgb,
  pixelTubeRgbw,
  washRgbw,
  spot,
  derbyRgbw,
  strobeWhite,
  laserRg,
  parBar4,
  effectBar,
];

export const BUILT_IN_PROFILES: readonly FixtureProfile[] = [...GENERIC_PROFILES];
