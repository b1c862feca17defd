// Generic bars: four RGB pars on one bar, and an effect bar of pars, derbies and a strobe.
import type { Block, FixtureProfile, Physical } from "../profile";
import { BLACK, DERBY_MOTOR, GREEN, HALF, RED, STROBE_OFF_MAX, WHITE, check, mode, repeatColor } from "./common";

const strobe = { strobeOffMax: STROBE_OFF_MAX };
const PLACES: FixtureProfile["placements"] = ["floor", "totem", "hanging", "truss-top", "stand"];
const PAR_UNIT: Physical = { sizeMm: [120, 120, 80], beamAngleDeg: 25, shape: "round", ledCount: 3, ledLayout: "ring" };
const PARS = ["par1", "par2", "par3", "par4"];
const on = (unit: string | string[], ...channels: string[]): Block => ({ part: "head", channels, unit });

export const parBar4: FixtureProfile = {
  id: "generic/par-bar-4",
  manufacturer: "Generic",
  model: "Bar of 4 RGB pars",
  description: "Four RGB pars on one bar, together or one by one.",
  category: "multi",
  mount: "floor",
  placements: PLACES,
  physical: { sizeMm: [1100, 120, 110] },
  units: PARS.map((id, i) => ({
    id,
    name: `Par ${i + 1}`,
    kind: "uplight" as const,
    positionMm: [-375 + 250 * i, 0, 0] as [number, number, number],
    physical: { ...PAR_UNIT },
  })),
  notes:
    "3ch: red, green, blue of all four pars. 5ch: dimmer, red, green, blue, strobe of all four. " +
    "12ch: red, green, blue of par 1, then par 2, par 3 and par 4. 14ch: dimmer and strobe of all four, then red, green, blue of each par. " +
    "Strobe 0–9 no strobe, 10–255 slow (1 Hz) to fast (20 Hz).",
  modes: [
    mode([on(PARS, "red", "green", "blue")]),
    mode([on(PARS, "dimmer", "red", "green", "blue", "strobe")], strobe),
    mode(PARS.map((p) => on(p, "red", "green", "blue"))),
    mode([on(PARS, "dimmer", "strobe"), ...PARS.map((p) => on(p, "red", "green", "blue"))], strobe),
  ],
  checks: [
    check("3ch", { 1: 255 }, { units: { par1: { color: RED }, par2: { color: RED }, par3: { color: RED }, par4: { color: RED } } }),
    check("5ch", { 1: 128, 2: 255 }, { units: { par1: { color: [HALF, 0, 0] }, par4: { color: [HALF, 0, 0] } } }),
    check("5ch", { 1: 255, 3: 255, 5: 255 }, { units: { par1: { color: GREEN, strobe: { kind: "strobe", hz: 20 } } } }, 0),
    check("5ch", { 1: 255, 3: 255, 5: 255 }, { units: { par1: { color: BLACK }, par3: { color: BLACK } } }, 20),
    check("12ch", { 1: 255, 5: 255, 9: 255, 12: 255 }, {
      units: { par1: { color: RED }, par2: { color: GREEN }, par3: { color: [0, 0.06, 1] }, par4: { color: [0, 0.06, 1] } },
    }),
    check("14ch", { 1: 255, 3: 255, 12: 255 }, { units: { par1: { color: RED }, par2: { color: BLACK }, par4: { color: RED } } }),
    check("14ch", { 1: 0, 3: 255 }, { units: { par1: { color: BLACK } } }),
  ],
};

const DERBY_UNIT: Physical = { sizeMm: [185, 155, 180], beamAngleDeg: 110, yokeMm: 108, lensMm: 100, facets: [7, 1] };
const FLASH_UNIT: Physical = { sizeMm: [300, 8, 40], zones: 4 };
const W = [0.47686, 0.4618, 0.42667]; // white at half level

export const effectBar: FixtureProfile = {
  id: "generic/effect-bar",
  manufacturer: "Generic",
  model: "Effect bar",
  description: "A bar of two RGB pars, two RGBW derbies and a white strobe.",
  category: "multi",
  mount: "floor",
  placements: PLACES,
  physical: { sizeMm: [1100, 120, 110] },
  rotations: { "head.rotation": DERBY_MOTOR },
  units: [
    { id: "par1", name: "Par 1", kind: "uplight", positionMm: [-450, 0, 0], physical: { ...PAR_UNIT } },
    { id: "par2", name: "Par 2", kind: "uplight", positionMm: [450, 0, 0], physical: { ...PAR_UNIT } },
    { id: "derby1", name: "Derby 1", kind: "derby", positionMm: [-225, 0, 0], physical: { ...DERBY_UNIT } },
    { id: "derby2", name: "Derby 2", kind: "derby", positionMm: [225, 0, 0], physical: { ...DERBY_UNIT } },
    { id: "strobe", name: "Strobe", kind: "flash", positionMm: [0, 40, 0], physical: { ...FLASH_UNIT } },
  ],
  notes:
    "13ch: the pars' dimmer, red, green, blue, strobe; the derbies' red, green, blue, white, strobe, motor; " +
    "the strobe's dimmer and strobe. Strobes 0–9 no strobe, 10–255 slow (1 Hz) to fast (20 Hz). Motor 0–9 stopped, 10–255 turning 1 to 30 rpm.",
  modes: [
    mode([
      on(["par1", "par2"], "dimmer", "red", "green", "blue", "strobe"),
      on(["derby1", "derby2"], "red", "green", "blue", "white", "strobe", "rotation"),
      on("strobe", "dimmer", "strobe"),
    ], strobe),
  ],
  checks: [
    check("13ch", { 1: 255, 2: 255 }, {
      units: { par1: { color: RED }, par2: { color: RED }, derby1: { colors: [BLACK, BLACK, BLACK, BLACK] }, strobe: { cells: repeatColor(BLACK, 4) } },
    }),
    check("13ch", { 6: 255, 11: 10 }, {
      units: { derby1: { colors: [RED, BLACK, BLACK, BLACK], spin: { mode: "spin", rpm: 1 } }, derby2: { colors: [RED], spin: { mode: "spin", rpm: 1 } }, par1: { color: BLACK } },
    }),
    check("13ch", { 9: 255, 11: 0 }, { units: { derby2: { colors: [BLACK, BLACK, BLACK, WHITE], spin: { mode: "spin", rpm: 0 } } } }),
    check("13ch", { 12: 128 }, { units: { strobe: { cells: repeatColor(W, 4), strobe: { kind: "open" } } } }),
    check("13ch", { 12: 255, 13: 255 }, { units: { strobe: { cells: repeatColor(WHITE, 4), strobe: { kind: "strobe", hz: 20 } } } }, 0),
    check("13ch", { 12: 255, 13: 255 }, { units: { strobe: { cells: repeatColor(BLACK, 4) } } }, 20),
    check("13ch", { 1: 255, 2: 255, 5: 255, 6: 255 }, { units: { par1: { color: BLACK }, derby1: { colors: [RED] } } }, 20),
  ],
};
