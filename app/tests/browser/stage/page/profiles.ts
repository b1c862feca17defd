import type { FixtureProfile } from "../../../../src/library/profile";
import { spot } from "../../../../src/library/builtin/heads";

// Generic profiles of every built-in kind, in the library's own schema, for the stage's
// browser test and benchmark (test code: never part of the product bundle).

const base = (id: string, model: string, category: FixtureProfile["category"], channels: string[], extra: Partial<FixtureProfile> = {}): FixtureProfile => ({
  id,
  manufacturer: "Generic",
  model,
  category,
  mount: category.startsWith("moving-head") ? "truss" : "floor",
  physical: {},
  modes: [{ id: `${channels.length}ch`, name: `${channels.length} channels`, blocks: [{ part: "head", channels }] }],
  ...extra,
});

export const TEST_PROFILES: FixtureProfile[] = [
  // The built-in spot, with its colour wheel, gobos and prism.
  { ...spot, id: "generic/spot-gobo" },
  base("generic/par-rgb", "RGB par", "uplight", ["dimmer", "red", "green", "blue"]),
  base("generic/wash-rgbw", "RGBW wash", "moving-head-wash", ["pan", "tilt", "dimmer", "red", "green", "blue", "white"], {
    physical: { zoomDeg: [12, 12] },
  }),
  base("generic/spot", "Spot", "moving-head-spot", ["pan", "tilt", "dimmer"], { physical: { beamAngleDeg: 14 } }),
  base("generic/derby-rgbw", "RGBW derby", "derby", ["red", "green", "blue", "white"]),
  base("generic/strobe", "White strobe", "flash", ["dimmer"]),
  base("generic/laser-rg", "Red and green laser", "laser", ["red", "green"]),
  {
    ...base("generic/pixel-tube-rgb", "RGB pixel tube", "pixel-tube", []),
    modes: [{ id: "25ch", name: "25 channels", blocks: [{ part: "head", channels: ["dimmer"] }, { part: "cells", channels: ["red", "green", "blue"], repeat: 8 }] }],
  },
  {
    ...base("generic/par-bar-2", "Bar of 2 RGB pars", "multi", []),
    units: [
      { id: "left", name: "Left", kind: "uplight", positionMm: [-250, 0, 0] },
      { id: "right", name: "Right", kind: "uplight", positionMm: [250, 0, 0] },
    ],
    modes: [{ id: "6ch", name: "6 channels", blocks: [
      { part: "head", channels: ["red", "green", "blue"], unit: "left" },
      { part: "head", channels: ["red", "green", "blue"], unit: "right" },
    ] }],
  },
];
