import { describe, expect, it } from "vitest";
import { makeLibraryDefinition } from "./makeLibraryDefinition";
import type { OflDefinition, SourceDescription } from "./oflSchema";
import { revisionHash } from "./revisionHash";

const source: SourceDescription = { library: "ofl", key: "acme/test-light", manufacturer: "Acme" };

const rgb = {
  Red: { capability: { type: "ColorIntensity", color: "Red" } },
  Green: { capability: { type: "ColorIntensity", color: "Green" } },
  Blue: { capability: { type: "ColorIntensity", color: "Blue" } },
};

function par(extra: Partial<OflDefinition> = {}): OflDefinition {
  return {
    name: "Test Par",
    categories: ["Color Changer"],
    availableChannels: { ...rgb, Dimmer: { capability: { type: "Intensity" } } },
    modes: [{ name: "4-channel", channels: ["Red", "Green", "Blue", "Dimmer"] }],
    ...extra,
  };
}

function movingHead(extra: Partial<OflDefinition> = {}): OflDefinition {
  return {
    name: "Test Wash",
    categories: ["Moving Head"],
    availableChannels: {
      Pan: { capability: { type: "Pan", angleStart: "0deg", angleEnd: "540deg" } },
      Tilt: { capability: { type: "Tilt", angleStart: "0deg", angleEnd: "270deg" } },
      ...rgb,
    },
    modes: [{ name: "5ch", channels: ["Pan", "Tilt", "Red", "Green", "Blue"] }],
    ...extra,
  };
}

function converted(definition: OflDefinition) {
  const result = makeLibraryDefinition(definition, source);
  if ("skip" in result) throw new Error(`skipped: ${result.skip}`);
  return result.def;
}

describe("converting an Open Fixture Library definition", () => {
  it.each([
    [{ ...par(), categories: ["Smoke"] }, "lumvik can't draw a smoke yet"],
    [{ ...par(), categories: ["Hazer"] }, "lumvik can't draw a hazer yet"],
    [
      { name: "Dimmer pack", categories: ["Dimmer"], availableChannels: { Dimmer: { capability: { type: "Intensity" } } }, modes: [{ name: "1ch", channels: ["Dimmer"] }] },
      "it has no pan and tilt, pixels or color channels lumvik can draw",
    ],
  ])("skips what it cannot draw (%#)", (definition, reason) => {
    expect(makeLibraryDefinition(definition as OflDefinition, source)).toEqual({ skip: reason });
  });

  it("makes an RGB bar of eight pixels a pixel tube with one cells block", () => {
    const channels = Array.from({ length: 8 }, (_, i) => [`Red ${i + 1}`, `Green ${i + 1}`, `Blue ${i + 1}`]).flat();
    const availableChannels = Object.fromEntries(
      channels.map((key) => [key, { capability: { type: "ColorIntensity", color: key.split(" ")[0] } }]),
    );
    const def = converted({
      name: "Pixel Bar 8",
      categories: ["Pixel Bar"],
      matrix: { pixelKeys: [[["1", "2", "3", "4", "5", "6", "7", "8"]]] },
      availableChannels,
      modes: [{ name: "24ch", channels }],
    });
    expect(def.category).toBe("pixel-tube");
    expect(def.modes[0].blocks).toEqual([{ part: "cells", channels: ["red", "green", "blue"], repeat: 8 }]);
  });

  it.each([
    ["a moving head with a zoom range", movingHead({ physical: { lens: { degreesMinMax: [10, 40] } } }), { zoomDeg: [10, 40] }],
    ["an uplight with one beam angle", par({ physical: { lens: { degreesMinMax: [25, 25] } } }), { beamAngleDeg: 25 }],
    ["an uplight with a range", par({ physical: { lens: { degreesMinMax: [15, 40] } } }), { beamAngleDeg: 40 }],
  ])("takes the lens of %s", (_label, definition, expected) => {
    expect(converted(definition).physical).toMatchObject(expected);
  });

  it("scales a 16-bit strobe table to 8 bits", () => {
    const def = converted(
      movingHead({
        availableChannels: {
          ...movingHead().availableChannels,
          Shutter: {
            capabilities: [
              { dmxRange: [0, 8191], type: "ShutterStrobe", shutterEffect: "Closed" },
              { dmxRange: [8192, 16383], type: "ShutterStrobe", shutterEffect: "Open" },
              { dmxRange: [16384, 65535], type: "ShutterStrobe", shutterEffect: "Strobe", speedStart: "1Hz", speedEnd: "25Hz" },
            ],
          },
        },
        modes: [{ name: "6ch", channels: ["Pan", "Tilt", "Red", "Green", "Blue", "Shutter"] }],
      }),
    );
    expect(def.shutter?.["head.strobe"]).toEqual([
      { from: 0, to: 31, kind: "closed" },
      { from: 32, to: 63, kind: "open" },
      { from: 64, to: 255, kind: "strobe", hz: [1, 25] },
    ]);
  });

  it("gives repeated mode ids a counter and names modes by their channel count", () => {
    const def = converted(par({ modes: [{ name: "8ch", shortName: "8ch", channels: ["Red", "Green", "Blue", "Dimmer"] }, { name: "Other", shortName: "8ch", channels: ["Red", "Green", "Blue"] }] }));
    expect(def.modes.map((m) => [m.id, m.name])).toEqual([
      ["8ch", "4 channels (8ch)"],
      ["8ch-2", "3 channels (Other)"],
    ]);
  });

  it("stamps a revision that changes with the content only", () => {
    const first = converted(par());
    expect(converted(par()).source?.revision).toBe(first.source?.revision);
    expect(revisionHash(first)).toBe(first.source?.revision);
    expect(revisionHash({ ...first, source: { ...first.source!, revision: "x", declined: "y" } })).toBe(first.source?.revision);
    expect(revisionHash({ ...first, model: "Other" })).not.toBe(first.source?.revision);
  });

  it("fills typical values and says which", () => {
    const def = converted(par());
    expect(def.physical).toMatchObject({ sizeMm: [180, 180, 140], beamAngleDeg: 25, shape: "round", ledCount: 12, ledLayout: "ring-center" });
    expect(def.estimates).toBe("Not in Open Fixture Library, so typical values: size; beam angle.");
    expect(def.id).toBe("ofl/acme/test-light");
    expect(def.source).toMatchObject({ library: "ofl", key: "acme/test-light", url: "https://open-fixture-library.org/acme/test-light", authors: [] });
  });

  it("turns a colour wheel and a gobo wheel into wheels with slots, pictures and ranges", () => {
    const def = converted(
      movingHead({
        wheels: {
          "Color Wheel": { slots: [{ type: "Open" }, { type: "Color", name: "Red", colors: ["#ff0000"] }] },
          "Gobo Wheel": { slots: [{ type: "Open" }, { type: "Gobo", name: "Dots" }, { type: "Gobo" }] },
        },
        availableChannels: {
          ...movingHead().availableChannels,
          "Color Wheel": {
            capabilities: [
              { dmxRange: [0, 9], type: "WheelSlot", slotNumber: 1 },
              { dmxRange: [10, 19], type: "WheelSlot", slotNumber: 1.5 },
              { dmxRange: [20, 127], type: "WheelSlot", slotNumber: 2 },
              { dmxRange: [128, 255], type: "WheelRotation", speedStart: "slow CW", speedEnd: "fast CW" },
            ],
          },
          "Gobo Wheel": {
            capabilities: [
              { dmxRange: [0, 63], type: "WheelSlot", slotNumber: 1 },
              { dmxRange: [64, 127], type: "WheelSlot", slotNumber: 2 },
              { dmxRange: [128, 191], type: "WheelSlot", slotNumber: 3 },
              { dmxRange: [192, 255], type: "WheelShake", slotNumber: 2 },
            ],
          },
        },
        modes: [{ name: "7ch", channels: ["Pan", "Tilt", "Red", "Green", "Blue", "Color Wheel", "Gobo Wheel"] }],
      }),
    );
    expect(def.category).toBe("moving-head-spot");
    expect(def.wheels?.colorWheel).toEqual({
      slots: [{ name: "Open" }, { name: "Red", hex: "#ff0000" }],
      ranges: [
        { from: 0, to: 19, kind: "slot", slot: 0 },
        { from: 20, to: 127, kind: "slot", slot: 1 },
        { from: 128, to: 255, kind: "spin", rpm: [2, 30] },
      ],
    });
    expect(def.wheels?.gobo?.slots).toEqual([{ name: "Open" }, { name: "Dots", pattern: "dotCloud" }, { name: "Gobo 3", pattern: "pebbles" }]);
    expect(def.wheels?.gobo?.ranges[3]).toEqual({ from: 192, to: 255, kind: "shakes", width: 64, first: 1 });
  });
});
