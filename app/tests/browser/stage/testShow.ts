import type { ShowFixture } from "../../../src/show/showDocument";
import type { SpaceDefinition } from "../../../src/show/space";

// The show of the stage's browser test: the generic stage, hazed, with lights of every kind.
export const HEAD_A = { x: -2, y: 3.5, z: -2.5 };
export const PAR_A = { x: -3, y: 0, z: 0 };

const fixture = (id: string, fixtureId: string, modeId: string, address: number, position: [number, number, number], placement?: string): ShowFixture => ({
  id, name: id, fixtureId, modeId, universe: 0, address, position, rotation: [0, 0, 0], ...(placement ? { placement } : {}),
});

export const testShow = {
  version: 15,
  haze: 0.6,
  updatedAt: "2026-01-01T00:00:00.000Z",
  roomLight: 0.15,
  fixtures: [
    fixture("wash-a", "generic/wash-rgbw", "7ch", 1, [HEAD_A.x, HEAD_A.y, HEAD_A.z], "hanging"),
    fixture("wash-b", "generic/wash-rgbw", "7ch", 8, [2, 3.5, -2.5], "hanging"),
    fixture("spot", "generic/spot", "3ch", 15, [0, 3.5, -2.5], "hanging"),
    fixture("par-a", "generic/par-rgb", "4ch", 20, [PAR_A.x, PAR_A.y, PAR_A.z]),
    fixture("par-b", "generic/par-rgb", "4ch", 24, [3, 0, 0]),
    fixture("derby", "generic/derby-rgbw", "4ch", 30, [-1, 0, 1]),
    fixture("strobe", "generic/strobe", "1ch", 40, [1, 0, 1]),
    fixture("laser", "generic/laser-rg", "2ch", 45, [0, 0, 2]),
    fixture("tube", "generic/pixel-tube-rgb", "25ch", 50, [-4.5, 0, -1]),
    fixture("bar", "generic/par-bar-2", "6ch", 80, [4.5, 0, -1]),
  ],
};

// Channel numbers (1-based) of the lights the test drives.
export const WASH_A = { pan: 1, tilt: 2, dimmer: 3, red: 4, green: 5, blue: 6, white: 7 };
export const PAR = { dimmer: 20, red: 21, green: 22, blue: 23 };

// Spaces with every kind of dressing, for drawing and releasing rooms.
const floor = { color: "#4a4038", roughness: 0.8, texture: "parquet" };
export const DRESSED_SPACES: SpaceDefinition[] = [
  {
    id: "ballroom", widthM: 20, depthM: 28, heightM: 6, backWall: true, leftWall: true, rightWall: true, frontWall: true, roof: "flat",
    floor, walls: { color: "#7a6a5a", roughness: 0.92, texture: "paneling" }, ceiling: { color: "#d0c8b8", roughness: 0.9, texture: "coffers" },
    drapes: [{ wall: "back", fromM: -10, toM: 10, heightM: 6, color: "#501818" }, { wall: "left", fromM: 0, toM: 20, heightM: 4, color: "#501818" }],
    chandeliers: { at: [[-5, 6], [5, 6], [-5, 14], [5, 14]], diameterM: 1.4, dropM: 1.2 },
  },
  {
    id: "tent", widthM: 12, depthM: 24, heightM: 3, ridgeM: 5.5, backWall: true, leftWall: true, rightWall: true, frontWall: true, roof: "pitched",
    floor: { color: "#3a5a2a", roughness: 0.95, texture: "lawn" }, walls: { color: "#eeeeea", roughness: 0.9, texture: "tent-vinyl" },
    drapes: [{ wall: "roof", fromM: -4, toM: 20, heightM: 1, color: "#f4f0e8" }],
  },
  {
    id: "garden", widthM: 40, depthM: 28, behindM: 12, backWall: false, leftWall: false, rightWall: false, frontWall: false, roof: "none",
    floor: { color: "#3a5a2a", roughness: 0.95, texture: "lawn-striped" },
    sky: { zenith: "#203a90", horizon: "#4070d0", stars: 600 },
    treeLine: { offsetM: 2, heightM: [6, 10], color: "#203018" },
    hedges: [{ from: [-19, 10], to: [19, 10], heightM: 1.2, depthM: 0.8, color: "#2a4020" }],
    stringLights: [{ from: [-15, 4], to: [15, 4], heightM: 4, sagM: 0.4, spanM: 6 }],
  },
];
