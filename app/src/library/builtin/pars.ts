// Generic pars and uplights.
import type { FixtureProfile, Physical } from "../profile";
import { BLACK, BLUE, GREEN, HALF, RED, STROBE_OFF_MAX, WHITE, check, head, mode, times } from "./common";

const UPLIGHT_BODY: Physical = { sizeMm: [180, 180, 140], beamAngleDeg: 25, shape: "round", ledCount: 12, ledLayout: "ring-center" };
const PLACES: FixtureProfile["placements"] = ["floor", "totem", "hanging", "truss-top", "stand"];
const strobe = { strobeOffMax: STROBE_OFF_MAX };

export const parRgb: FixtureProfile = {
  id: "generic/par-rgb",
  manufacturer: "Generic",
  model: "RGB par",
  description: "A plain RGB LED par or uplight.",
  category: "uplight",
  mount: "floor",
  placements: PLACES,
  physical: { ...UPLIGHT_BODY },
  notes:
    "3ch: red, green, blue. 4ch: dimmer, red, green, blue. 5ch: dimmer, red, green, blue, strobe. " +
    "7ch: dimmer, red, green, blue, strobe, program (0–8 off, 9–255 built-in programs), program speed. " +
    "Strobe 0–9 no strobe, 10–255 slow (1 Hz) to fast (20 Hz).",
  modes: [
    mode([head("red", "green", "blue")]),
    mode([head("dimmer", "red", "green", "blue")]),
    mode([head("dimmer", "red", "green", "blue", "strobe")], strobe),
    mode([head("dimmer", "red", "green", "blue", "strobe", "program", "programSpeed")], strobe),
  ],
  checks: [
    check("3ch", { 1: 128 }, { color: [HALF, 0, 0], zones: [], program: false }),
    check("3ch", { 2: 255 }, { color: GREEN }),
    check("3ch", { 1: 255, 2: 255, 3: 255 }, { color: [1, 1.06, 1.04] }),
    check("4ch", { 1: 128, 2: 255 }, { color: [HALF, 0, 0] }),
    check("4ch", { 2: 255, 3: 255 }, { color: BLACK }),
    check("5ch", { 1: 255, 4: 255, 5: 9 }, { color: BLUE, strobe: { kind: "open" } }),
    check("5ch", { 1: 255, 2: 255, 5: 10 }, { color: RED, strobe: { kind: "strobe", hz: 1 } }),
    check("5ch", { 1: 255, 2: 255, 5: 255 }, { color: RED, strobe: { kind: "strobe", hz: 20 } }, 0),
    check("5ch", { 1: 255, 2: 255, 5: 255 }, { color: BLACK }, 20),
    check("7ch", { 1: 255, 2: 255, 6: 8 }, { color: RED, program: false }),
    check("7ch", { 1: 255, 6: 9 }, { program: true }),
  ],
};

export const parRgbw: FixtureProfile = {
  id: "generic/par-rgbw",
  manufacturer: "Generic",
  model: "RGBW par",
  description: "An RGBW LED par or uplight.",
  category: "uplight",
  mount: "floor",
  placements: PLACES,
  physical: { ...UPLIGHT_BODY },
  notes:
    "4ch: red, green, blue, white. 5ch: dimmer, red, green, blue, white. 6ch: dimmer, red, green, blue, white, strobe. " +
    "8ch: dimmer, red, green, blue, white, strobe, program (0–8 off), program speed. " +
    "Strobe 0–9 no strobe, 10–255 slow (1 Hz) to fast (20 Hz).",
  modes: [
    mode([head("red", "green", "blue", "white")]),
    mode([head("dimmer", "red", "green", "blue", "white")]),
    mode([head("dimmer", "red", "green", "blue", "white", "strobe")], strobe),
    mode([head("dimmer", "red", "green", "blue", "white", "strobe", "program", "programSpeed")], strobe),
  ],
  checks: [
    check("4ch", { 4: 255 }, { color: WHITE }),
    check("4ch", { 1: 255, 4: 255 }, { color: [1.95, 0.92, 0.85] }),
    check("5ch", { 1: 128, 2: 255, 5: 255 }, { color: times([1.95, 0.92, 0.85], HALF) }),
    check("6ch", { 1: 255, 5: 255, 6: 10 }, { color: WHITE, strobe: { kind: "strobe", hz: 1 } }, 1100),
    check("6ch", { 1: 255, 5: 255, 6: 10 }, { color: BLACK }, 300),
    check("8ch", { 1: 255, 3: 255, 7: 200 }, { color: GREEN, program: true }),
  ],
};

export const uplightRgbwaUv: FixtureProfile = {
  id: "generic/uplight-rgbwa-uv",
  manufacturer: "Generic",
  model: "RGBWA+UV uplight",
  description: "A six-colour LED uplight: red, green, blue, white, amber and UV.",
  category: "uplight",
  mount: "floor",
  placements: PLACES,
  physical: { ...UPLIGHT_BODY },
  notes:
    "6ch: red, green, blue, white, amber, UV. 7ch: dimmer and the six colours. 8ch: dimmer, the six colours, strobe. " +
    "10ch: dimmer, the six colours, strobe, program (0–8 off), program speed. " +
    "Strobe 0–9 no strobe, 10–255 slow (1 Hz) to fast (20 Hz).",
  modes: [
    mode([head("red", "green", "blue", "white", "amber", "uv")]),
    mode([head("dimmer", "red", "green", "blue", "white", "amber", "uv")]),
    mode([head("dimmer", "red", "green", "blue", "white", "amber", "uv", "strobe")], strobe),
    mode([head("dimmer", "red", "green", "blue", "white", "amber", "uv", "strobe", "program", "programSpeed")], strobe),
  ],
  checks: [
    check("6ch", { 5: 255 }, { color: [1, 0.42, 0] }),
    check("6ch", { 6: 255 }, { color: [0.18, 0, 0.6] }),
    check("7ch", { 1: 255, 2: 255, 3: 255, 4: 255, 5: 255, 6: 255, 7: 255 }, { color: [3.13, 2.4, 2.49] }),
    check("7ch", { 1: 0, 6: 255 }, { color: BLACK }),
    check("8ch", { 1: 255, 6: 255, 8: 132 }, { color: [1, 0.42, 0], strobe: { kind: "strobe", hz: 10.46122 } }, 0),
    check("8ch", { 1: 255, 6: 255, 8: 132 }, { color: BLACK }, 50),
    check("10ch", { 1: 255, 2: 255, 9: 8 }, { color: RED, program: false }),
    check("10ch", { 9: 255 }, { program: true }),
  ],
};
