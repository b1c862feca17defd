import type { ShowFixture } from "../../../src/show/showDocument";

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
