// Generic pixel tubes.
import type { FixtureProfile } from "../profile";
import { BLACK, BLUE, GREEN, HALF, RED, STROBE_OFF_MAX, WHITE, cells, check, head, mode, repeatColor, times } from "./common";

const TUBE_BODY = { lengthMm: 1000, diameterMm: 50 };
const PLACES: FixtureProfile["placements"] = ["floor", "hanging", "truss-top", "stand"];
const strobe = { strobeOffMax: STROBE_OFF_MAX };

export const pixelTubeRgb: FixtureProfile = {
  id: "generic/pixel-tube-rgb",
  manufacturer: "Generic",
  model: "RGB pixel tube",
  description: "An RGB LED tube, as one colour or as 8 or 16 pixels.",
  category: "pixel-tube",
  mount: "floor",
  placements: PLACES,
  physical: { ...TUBE_BODY },
  notes:
    "3ch: red, green, blue for the whole tube. 5ch: dimmer, red, green, blue, strobe. " +
    "24ch: red, green, blue for each of 8 pixels. 26ch: dimmer, strobe, then red, green, blue for each of 8 pixels. " +
    "48ch: red, green, blue for each of 16 pixels. Strobe 0–9 no strobe, 10–255 slow (1 Hz) to fast (20 Hz).",
  modes: [
    mode([head("red", "green", "blue")]),
    mode([head("dimmer", "red", "green", "blue", "strobe")], strobe),
    mode([cells(8, "red", "green", "blue")]),
    mode([head("dimmer", "strobe"), cells(8, "red", "green", "blue")], strobe),
    mode([cells(16, "red", "green", "blue")]),
  ],
  checks: [
    check("3ch", { 1: 255 }, { cells: repeatColor(RED, 8), program: false }),
    check("5ch", { 1: 128, 4: 255 }, { cells: repeatColor(times(BLUE, HALF), 8) }),
    check("5ch", { 1: 255, 2: 255, 5: 255 }, { cells: [BLACK], strobe: { kind: "strobe", hz: 20 } }, 20),
    check("24ch", { 1: 255, 6: 255, 22: 255 }, { cells: [RED, BLUE, BLACK, BLACK, BLACK, BLACK, BLACK, RED] }),
    check("26ch", { 1: 255, 3: 255, 26: 255 }, { cells: [RED, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLUE] }),
    check("26ch", { 1: 0, 3: 255 }, { cells: [BLACK] }),
    check("26ch", { 1: 255, 2: 255, 3: 255 }, { cells: [RED] }, 1000),
    check("26ch", { 1: 255, 2: 255, 3: 255 }, { cells: [BLACK] }, 1020),
    check("48ch", { 47: 255, 48: 128 }, { cells: [BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, [0, 1.03012, 0.54196]] }),
  ],
};

export const pixelTubeRgbw: FixtureProfile = {
  id: "generic/pixel-tube-rgbw",
  manufacturer: "Generic",
  model: "RGBW pixel tube",
  description: "An RGBW LED tube, as one colour or as 8 or 16 pixels.",
  category: "pixel-tube",
  mount: "floor",
  placements: PLACES,
  physical: { ...TUBE_BODY },
  notes:
    "4ch: red, green, blue, white for the whole tube. 6ch: dimmer, red, green, blue, white, strobe. " +
    "32ch: red, green, blue, white for each of 8 pixels. 34ch: dimmer, strobe, then red, green, blue, white for each of 8 pixels. " +
    "64ch: red, green, blue, white for each of 16 pixels. Strobe 0–9 no strobe, 10–255 slow (1 Hz) to fast (20 Hz).",
  modes: [
    mode([head("red", "green", "blue", "white")]),
    mode([head("dimmer", "red", "green", "blue", "white", "strobe")], strobe),
    mode([cells(8, "red", "green", "blue", "white")]),
    mode([head("dimmer", "strobe"), cells(8, "red", "green", "blue", "white")], strobe),
    mode([cells(16, "red", "green", "blue", "white")]),
  ],
  checks: [
    check("4ch", { 4: 255 }, { cells: repeatColor(WHITE, 8) }),
    check("6ch", { 1: 255, 3: 255, 6: 9 }, { cells: [GREEN], strobe: { kind: "open" } }),
    check("32ch", { 4: 255, 30: 255 }, { cells: [WHITE, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, GREEN] }),
    check("34ch", { 1: 128, 6: 255 }, { cells: [times(WHITE, HALF), BLACK] }),
    check("64ch", { 61: 255, 62: 255 }, { cells: [BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, [1, 1, 0.04]] }),
  ],
};
