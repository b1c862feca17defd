// Generic moving heads: an RGBW wash and a spot.
import type { FixtureProfile, Wheel } from "../profile";
import { BLACK, HEAD_SHUTTER, RED, WHITE, check, head, mode } from "./common";

const PLACES: FixtureProfile["placements"] = ["floor", "totem", "hanging", "truss-top", "stand"];
const PAN_16 = 540 / 65535;

export const washRgbw: FixtureProfile = {
  id: "generic/wash-rgbw",
  manufacturer: "Generic",
  model: "RGBW moving head wash",
  description: "An LED wash moving head with RGBW lenses.",
  category: "moving-head-wash",
  mount: "floor",
  placements: PLACES,
  physical: { sizeMm: [240, 340, 200], panDeg: 540, tiltDeg: 270, beamAngleDeg: 25, zoomDeg: [10, 40] },
  shutter: { "head.strobe": HEAD_SHUTTER },
  notes:
    "9ch: pan, tilt, pan/tilt speed (0 fastest), dimmer, shutter, red, green, blue, white. " +
    "13ch: pan, pan fine, tilt, tilt fine, pan/tilt speed, dimmer, shutter, red, green, blue, white, zoom (10° to 40°), program (0–8 off). " +
    "Pan 540°, tilt 270°. Shutter 0–7 closed, 8–15 open, 16–239 strobe slow (1 Hz) to fast (20 Hz), 240–255 open.",
  modes: [
    mode([head("pan", "tilt", "panTiltSpeed", "dimmer", "strobe", "red", "green", "blue", "white")]),
    mode([head("pan", "panFine", "tilt", "tiltFine", "panTiltSpeed", "dimmer", "strobe", "red", "green", "blue", "white", "zoom", "program")]),
  ],
  checks: [
    check("9ch", { 1: 0, 2: 0 }, { pan: -270, tilt: -135, panStep: 540 / 255, tiltStep: 270 / 255, wash: true }),
    check("9ch", { 1: 255, 2: 255 }, { pan: 270, tilt: 135 }),
    check("9ch", { 1: 128, 2: 128 }, { pan: 1.05882, tilt: 0.52941 }),
    check("9ch", { 3: 0 }, { speed: 1 }),
    check("9ch", { 3: 255 }, { speed: 0.04 }),
    check("9ch", { 4: 255, 5: 8, 6: 255 }, { level: 1, lens: [RED, RED, RED, RED, RED, RED, RED], strobe: { kind: "open" }, beamDeg: 25 }),
    check("9ch", { 4: 255, 5: 0, 6: 255 }, { level: 0, lens: [BLACK], strobe: { kind: "closed" } }),
    check("9ch", { 4: 255, 5: 239, 9: 255 }, { level: 1, lens: [WHITE], strobe: { kind: "strobe", hz: 20 } }, 0),
    check("9ch", { 4: 255, 5: 239, 9: 255 }, { level: 0, lens: [BLACK] }, 20),
    check("9ch", { 4: 255, 5: 16, 9: 255 }, { level: 0 }, 500),
    check("9ch", { 4: 128, 5: 250, 6: 255, 9: 255 }, { level: 0.50196, lens: [[0.97882, 0.4618, 0.42667]], program: false }),
    check("13ch", { 1: 0, 2: 0, 3: 255, 4: 255 }, { pan: -270, tilt: 135, panStep: PAN_16 }),
    check("13ch", { 3: 0, 4: 255 }, { tilt: -133.94942 }),
    check("13ch", { 1: 128, 2: 0, 3: 128, 4: 0 }, { pan: 0.00412, tilt: 0.00206 }),
    check("13ch", { 12: 0 }, { beamDeg: 10, mirror: { mode: "angle", deg: 0 }, prism: { mode: "out" }, gobos: [] }),
    check("13ch", { 12: 128 }, { beamDeg: 25.05882 }),
    check("13ch", { 12: 255 }, { beamDeg: 40 }),
    check("13ch", { 13: 8 }, { program: false }),
    check("13ch", { 13: 9 }, { program: true }),
  ],
};

const COLOR_WHEEL: Wheel = {
  slots: [
    { name: "Open" },
    { name: "Red", hex: "#ff0000" },
    { name: "Orange", hex: "#ff8000" },
    { name: "Yellow", hex: "#ffff00" },
    { name: "Green", hex: "#00ff00" },
    { name: "Cyan", hex: "#00ffff" },
    { name: "Blue", hex: "#0000ff" },
    { name: "Magenta", hex: "#ff00ff" },
  ],
  ranges: [
    { from: 0, to: 63, kind: "slots", width: 8 },
    { from: 64, to: 127, kind: "splits", width: 8 },
    { from: 128, to: 189, kind: "spin", rpm: [2, 60] },
    { from: 190, to: 193, kind: "stop" },
    { from: 194, to: 255, kind: "spin", rpm: [-2, -60] },
  ],
};

const GOBO_WHEEL: Wheel = {
  slots: [
    { name: "Open", pattern: "open" },
    { name: "Dot cloud", pattern: "dotCloud" },
    { name: "Pebbles", pattern: "pebbles" },
    { name: "Pinwheel", pattern: "pinwheel" },
    { name: "Snowflake", pattern: "snowflake" },
    { name: "Oval rings", pattern: "ovalRings" },
    { name: "Commas", pattern: "commas" },
    { name: "Teardrops", pattern: "teardrops" },
  ],
  ranges: [
    { from: 0, to: 63, kind: "slots", width: 8 },
    { from: 64, to: 127, kind: "shakes", width: 9, first: 1 },
    { from: 128, to: 189, kind: "spin", rpm: [2, 60] },
    { from: 190, to: 193, kind: "stop" },
    { from: 194, to: 255, kind: "spin", rpm: [-2, -60] },
  ],
};

const ROTATING_GOBO_WHEEL: Wheel = {
  slots: [
    { name: "Open", pattern: "open" },
    { name: "Swirl", pattern: "beamSwirl" },
    { name: "Dot ring", pattern: "beamDotRing" },
    { name: "Cross", pattern: "beamCross" },
    { name: "Blobs", pattern: "beamBlobs" },
    { name: "Wave", pattern: "beamWave" },
    { name: "Arrows", pattern: "beamArrows" },
  ],
  ranges: [
    { from: 0, to: 55, kind: "slots", width: 8 },
    { from: 56, to: 111, kind: "shakes", width: 8, first: 1 },
    { from: 112, to: 183, kind: "spin", rpm: [2, 60] },
    { from: 184, to: 187, kind: "stop" },
    { from: 188, to: 255, kind: "spin", rpm: [-2, -60] },
  ],
};

const L = 1.6; // a spot's lens colour is the wheel colour × level × 1.6

export const spot: FixtureProfile = {
  id: "generic/spot",
  manufacturer: "Generic",
  model: "Spot moving head",
  description: "A spot moving head with a colour wheel, gobos and a prism.",
  category: "moving-head-spot",
  mount: "floor",
  placements: PLACES,
  physical: { sizeMm: [250, 360, 210], panDeg: 540, tiltDeg: 270, beamAngleDeg: 15, prismFacets: 3 },
  shutter: { "head.strobe": HEAD_SHUTTER },
  rotations: {
    "head.goboRotation": [
      { from: 0, to: 127, kind: "index", deg: [0, 360] },
      { from: 128, to: 189, kind: "spin", rpm: [1, 60] },
      { from: 190, to: 193, kind: "stop" },
      { from: 194, to: 255, kind: "spin", rpm: [-1, -60] },
    ],
    "head.prism": [
      { from: 0, to: 15, kind: "out" },
      { from: 16, to: 127, kind: "index", deg: [0, 360] },
      { from: 128, to: 189, kind: "spin", rpm: [1, 40] },
      { from: 190, to: 193, kind: "stop" },
      { from: 194, to: 255, kind: "spin", rpm: [-1, -40] },
    ],
  },
  wheels: { colorWheel: COLOR_WHEEL, gobo: GOBO_WHEEL, rotatingGobo: ROTATING_GOBO_WHEEL },
  notes:
    "11ch: pan, tilt, pan/tilt speed, dimmer, shutter, colour wheel, gobo wheel, prism, focus, program (0–8 off), reset. " +
    "14ch: pan, pan fine, tilt, tilt fine, pan/tilt speed, dimmer, shutter, colour wheel, gobo wheel, rotating gobo wheel, gobo rotation, prism, focus, program. " +
    "Shutter 0–7 closed, 8–15 open, 16–239 strobe slow (1 Hz) to fast (20 Hz), 240–255 open. " +
    "Colour wheel: 8 colours (open, red, orange, yellow, green, cyan, blue, magenta) 8 values each from 0, half colours 64–127, " +
    "128–189 turning 2 to 60 rpm, 190–193 stop, 194–255 turning back 2 to 60 rpm. " +
    "Gobo wheel: open and 7 gobos 8 values each from 0, the gobos shaking 64–127 (9 values each), turning 128–189, stop 190–193, back 194–255. " +
    "Rotating gobo wheel: open and 6 gobos 8 values each from 0, shaking 56–111 (8 values each), turning 112–183, stop 184–187, back 188–255. " +
    "Gobo rotation: 0–127 index 0° to 360°, 128–189 turning 1 to 60 rpm, 190–193 stop, 194–255 back 1 to 60 rpm. " +
    "Prism: 0–15 out, 16–127 in at 0° to 360°, 128–189 turning 1 to 40 rpm, 190–193 in and still, 194–255 back 1 to 40 rpm.",
  modes: [
    mode([head("pan", "tilt", "panTiltSpeed", "dimmer", "strobe", "colorWheel", "gobo", "prism", "focus", "program", "reset")]),
    mode([head("pan", "panFine", "tilt", "tiltFine", "panTiltSpeed", "dimmer", "strobe", "colorWheel", "gobo", "rotatingGobo", "goboRotation", "prism", "focus", "program")]),
  ],
  checks: [
    check("11ch", { 4: 255, 5: 8 }, { wash: false, level: 1, lens: [[L, L, L]], colorWheel: { kind: "slot", slot: 0 }, strobe: { kind: "open" }, beamDeg: 15, blur: 0.08 }),
    check("11ch", { 4: 255, 5: 8, 6: 8 }, { colorWheel: { kind: "slot", slot: 1 }, lens: [[L, 0, 0]] }),
    check("11ch", { 4: 255, 5: 8, 6: 63 }, { colorWheel: { kind: "slot", slot: 7 }, lens: [[L, 0, L]] }),
    check("11ch", { 4: 255, 5: 8, 6: 64 }, { colorWheel: { kind: "split", a: 0, b: 1 }, lens: [[L, 0.8, 0.8]] }),
    check("11ch", { 6: 127 }, { colorWheel: { kind: "split", a: 7, b: 0 } }),
    check("11ch", { 6: 128 }, { colorWheel: { kind: "spin", rpm: 2 } }),
    check("11ch", { 6: 190 }, { colorWheel: { kind: "stop" } }),
    check("11ch", { 6: 255 }, { colorWheel: { kind: "spin", rpm: -60 } }),
    // 60 rpm over 8 slots: 62.5 ms in, half way from open to red.
    check("11ch", { 4: 255, 5: 8, 6: 189 }, { colorWheel: { kind: "spin", rpm: 60 }, lens: [[L, 0.8, 0.8]] }, 62.5),
    check("11ch", { 4: 255, 5: 8, 6: 189 }, { lens: [[L, 0, 0]] }, 125),
    check("11ch", { 7: 8 }, { gobos: [{ kind: "slot", slot: 1 }, { kind: "slot", slot: 0 }] }),
    check("11ch", { 7: 64 }, { gobos: [{ kind: "shake", slot: 1, hz: 0.6 }] }),
    check("11ch", { 7: 70 }, { gobos: [{ kind: "shake", slot: 1, hz: 4.65 }] }),
    check("11ch", { 7: 127 }, { gobos: [{ kind: "shake", slot: 7, hz: 0.6 }] }),
    check("11ch", { 7: 128 }, { gobos: [{ kind: "spin", rpm: 2 }] }),
    check("11ch", { 8: 0 }, { prism: { mode: "out" }, goboSpin: { mode: "angle", deg: 0 } }),
    check("11ch", { 8: 16 }, { prism: { mode: "angle", deg: 0 } }),
    check("11ch", { 8: 127 }, { prism: { mode: "angle", deg: 360 } }),
    check("11ch", { 8: 128 }, { prism: { mode: "spin", rpm: 1 } }),
    check("11ch", { 8: 190 }, { prism: { mode: "spin", rpm: 0 } }),
    check("11ch", { 8: 255 }, { prism: { mode: "spin", rpm: -40 } }),
    check("11ch", { 9: 255 }, { blur: 0.68 }),
    check("11ch", { 4: 255, 5: 0 }, { level: 0, lens: [[0, 0, 0]], strobe: { kind: "closed" } }),
    check("11ch", { 4: 255, 5: 16 }, { level: 1, strobe: { kind: "strobe", hz: 1 } }, 0),
    check("11ch", { 4: 255, 5: 16 }, { level: 0 }, 500),
    check("11ch", { 4: 255, 5: 240 }, { level: 1, strobe: { kind: "open" } }),
    check("11ch", { 10: 8 }, { program: false }),
    check("11ch", { 10: 9 }, { program: true }),
    check("14ch", { 1: 128, 2: 0, 3: 128, 4: 0 }, { pan: 0.00412, tilt: 0.00206, panStep: PAN_16 }),
    check("14ch", { 1: 255, 2: 255, 3: 0, 4: 0 }, { pan: 270, tilt: -135 }),
    check("14ch", { 10: 16 }, { gobos: [{ kind: "slot", slot: 0 }, { kind: "slot", slot: 2 }] }),
    check("14ch", { 10: 56 }, { gobos: [{ kind: "slot", slot: 0 }, { kind: "shake", slot: 1, hz: 0.6 }] }),
    check("14ch", { 10: 112 }, { gobos: [{ kind: "slot", slot: 0 }, { kind: "spin", rpm: 2 }] }),
    check("14ch", { 11: 64 }, { goboSpin: { mode: "angle", deg: 181.41732 } }),
    check("14ch", { 11: 128 }, { goboSpin: { mode: "spin", rpm: 1 } }),
    check("14ch", { 11: 189 }, { goboSpin: { mode: "spin", rpm: 60 } }),
    check("14ch", { 11: 191 }, { goboSpin: { mode: "spin", rpm: 0 } }),
    check("14ch", { 11: 255 }, { goboSpin: { mode: "spin", rpm: -60 } }),
    check("14ch", { 6: 255, 7: 8, 8: 20, 12: 100 }, { lens: [[L, 0.34538, 0]], prism: { mode: "angle", deg: 272.43243 } }),
  ],
};
