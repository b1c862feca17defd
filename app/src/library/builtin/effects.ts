// Generic effects: an RGBW derby, a white strobe and a red and green laser.
import type { FixtureProfile } from "../profile";
import { BLACK, DERBY_MOTOR, GREEN, HALF, RED, STROBE_OFF_MAX, WHITE, cells, check, head, mode, times } from "./common";

const strobe = { strobeOffMax: STROBE_OFF_MAX };
const PLACES: FixtureProfile["placements"] = ["floor", "totem", "hanging", "truss-top", "stand"];

export const derbyRgbw: FixtureProfile = {
  id: "generic/derby-rgbw",
  manufacturer: "Generic",
  model: "RGBW derby",
  description: "An LED derby: many beams in red, green, blue and white, turning.",
  category: "derby",
  mount: "floor",
  placements: PLACES,
  physical: { sizeMm: [252, 213, 163], beamAngleDeg: 110, facets: [7, 1] },
  rotations: { "head.rotation": DERBY_MOTOR },
  notes:
    "6ch: red, green, blue, white, strobe, motor. 8ch: dimmer, red, green, blue, white, strobe, motor, program. " +
    "Strobe 0–9 no strobe, 10–255 slow (1 Hz) to fast (20 Hz). Motor 0–9 stopped, 10–255 turning 1 to 30 rpm.",
  modes: [
    mode([head("red", "green", "blue", "white", "strobe", "rotation")], strobe),
    mode([head("dimmer", "red", "green", "blue", "white", "strobe", "rotation", "program")], strobe),
  ],
  checks: [
    check("6ch", {}, { colors: [BLACK, BLACK, BLACK, BLACK], spin: { mode: "spin", rpm: 0 } }),
    check("6ch", { 1: 255 }, { colors: [RED, BLACK, BLACK, BLACK] }),
    check("6ch", { 2: 255, 4: 128 }, { colors: [BLACK, GREEN, BLACK, times(WHITE, HALF)] }),
    check("6ch", { 6: 9 }, { spin: { mode: "spin", rpm: 0 } }),
    check("6ch", { 6: 10 }, { spin: { mode: "spin", rpm: 1 } }),
    check("6ch", { 6: 255 }, { spin: { mode: "spin", rpm: 30 } }),
    check("6ch", { 1: 255, 5: 255 }, { colors: [RED], strobe: { kind: "strobe", hz: 20 } }, 0),
    check("6ch", { 1: 255, 5: 255 }, { colors: [BLACK] }, 20),
    check("8ch", { 1: 128, 2: 255 }, { colors: [[HALF, 0, 0], BLACK, BLACK, BLACK] }),
    check("8ch", { 1: 0, 2: 255, 5: 255 }, { colors: [BLACK, BLACK, BLACK, BLACK] }),
  ],
};

export const strobeWhite: FixtureProfile = {
  id: "generic/strobe",
  manufacturer: "Generic",
  model: "White strobe",
  description: "A white LED strobe, as one flash or as four zones.",
  category: "flash",
  mount: "floor",
  placements: PLACES,
  physical: { sizeMm: [340, 165, 125] },
  notes:
    "2ch: dimmer, strobe. 6ch: dimmer, strobe, then the white level of each of 4 zones. " +
    "Strobe 0–9 no strobe, 10–255 slow (1 Hz) to fast (20 Hz).",
  modes: [mode([head("dimmer", "strobe")], strobe), mode([head("dimmer", "strobe"), cells(4, "white")], strobe)],
  checks: [
    check("2ch", { 1: 128 }, { cells: [[0.47686, 0.4618, 0.42667]], strobe: { kind: "open" } }),
    check("2ch", {}, { cells: [BLACK] }),
    check("2ch", { 1: 255, 2: 255 }, { cells: [WHITE], strobe: { kind: "strobe", hz: 20 } }, 0),
    check("2ch", { 1: 255, 2: 255 }, { cells: [BLACK] }, 20),
    check("2ch", { 1: 255, 2: 10 }, { cells: [WHITE] }, 200),
    check("2ch", { 1: 255, 2: 10 }, { cells: [BLACK] }, 300),
    check("6ch", { 1: 255, 3: 255, 5: 255 }, { cells: [WHITE, BLACK, WHITE, BLACK] }),
    check("6ch", { 1: 0, 3: 255, 4: 255, 5: 255, 6: 255 }, { cells: [BLACK, BLACK, BLACK, BLACK] }),
    check("6ch", { 1: 128, 6: 255 }, { cells: [BLACK, BLACK, BLACK, [0.47686, 0.4618, 0.42667]] }),
  ],
};

export const laserRg: FixtureProfile = {
  id: "generic/laser-rg",
  manufacturer: "Generic",
  model: "Red and green laser",
  description: "A red and green pattern laser.",
  category: "laser",
  mount: "floor",
  placements: PLACES,
  physical: { sizeMm: [200, 130, 190], beamAngleDeg: 60 },
  rotations: {
    "head.rotation": [
      { from: 0, to: 9, kind: "stop" },
      { from: 10, to: 127, kind: "spin", rpm: [1, 30] },
      { from: 128, to: 137, kind: "stop" },
      { from: 138, to: 255, kind: "spin", rpm: [-1, -30] },
    ],
  },
  wheels: {
    laserColor: {
      slots: [
        { name: "Off", mix: [] },
        { name: "Red", hex: "#ff0000" },
        { name: "Green", hex: "#00ff00" },
        { name: "Red and green", mix: ["#ff0000", "#00ff00"] },
      ],
      ranges: [{ from: 0, to: 255, kind: "slots", width: 64 }],
    },
    laserPattern: {
      slots: ["circle", "triangle", "square", "star", "spiral", "zigzag", "cross", "dots"].map((p) => ({
        name: p[0].toUpperCase() + p.slice(1),
        pattern: p,
      })),
      ranges: [{ from: 0, to: 255, kind: "slots", width: 32 }],
    },
  },
  notes:
    "3ch: colour, pattern, rotation. 5ch: dimmer, strobe, colour, pattern, rotation. " +
    "Colour 0–63 off, 64–127 red, 128–191 green, 192–255 red and green. " +
    "Pattern 32 values each: circle, triangle, square, star, spiral, zigzag, cross, dots. " +
    "Rotation 0–9 still, 10–127 turning 1 to 30 rpm, 128–137 still, 138–255 turning back 1 to 30 rpm. " +
    "Strobe 0–9 no strobe, 10–255 slow (1 Hz) to fast (20 Hz).",
  modes: [
    mode([head("laserColor", "laserPattern", "rotation")]),
    mode([head("dimmer", "strobe", "laserColor", "laserPattern", "rotation")], strobe),
  ],
  checks: [
    check("3ch", { 1: 63 }, { picture: "circle", pattern: { kind: "slot", slot: 0 } }),
    check("3ch", { 1: 64 }, { colors: [[1, 0, 0]] }),
    check("3ch", { 1: 128 }, { colors: [[0, 1, 0]] }),
    check("3ch", { 1: 255 }, { colors: [[1, 0, 0], [0, 1, 0]] }),
    check("3ch", { 1: 64, 2: 32 }, { picture: "triangle" }),
    check("3ch", { 1: 64, 2: 64 }, { picture: "square" }),
    check("3ch", { 1: 64, 2: 255 }, { picture: "dots", pattern: { kind: "slot", slot: 7 } }),
    check("3ch", { 3: 9 }, { spin: { mode: "spin", rpm: 0 } }),
    check("3ch", { 3: 10 }, { spin: { mode: "spin", rpm: 1 } }),
    check("3ch", { 3: 127 }, { spin: { mode: "spin", rpm: 30 } }),
    check("3ch", { 3: 138 }, { spin: { mode: "spin", rpm: -1 } }),
    check("5ch", { 1: 128, 3: 64 }, { colors: [[HALF, 0, 0]] }),
    check("5ch", { 1: 255, 2: 255, 3: 192 }, { colors: [[1, 0, 0], [0, 1, 0]] }, 0),
    check("5ch", { 1: 255, 2: 255, 3: 192 }, { colors: [BLACK, BLACK] }, 20),
  ],
};
