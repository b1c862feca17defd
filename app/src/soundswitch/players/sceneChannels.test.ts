import { describe, expect, it } from "vitest";
import type { FixtureProfile } from "../../library/profile";
import { channelTable, drivesSlot, strobeRangeOf, type TableAttribute } from "../../show/sceneLooks/channelTable";
import { PROFILES, testLibrary } from "../fixtures/profiles";
import { sceneChannelValues, scaledChannels, flashedChannels, type Look } from "../../show/sceneLooks/sceneChannels";
import { shutterStrobeRange } from "../../show/sceneLooks/shutterValues";

const library = testLibrary();
const look = (l: Partial<Look>): Look => ({ intensity: null, color: null, strobe: null, aim: null, ...l });
const values = (profile: FixtureProfile, l: Partial<Look>, table?: ReturnType<typeof channelTable>) =>
  Object.fromEntries(sceneChannelValues(profile, library.mode(profile.id, "m")!, look(l), table));

describe("the look builder", () => {
  it.each([
    ["RGB without dimmer, half red: colour scaled, white off", PROFILES.rgbw, { intensity: 0.5, color: [255, 0, 0] }, { 0: 128, 1: 0, 2: 0, 3: 0 }],
    ["with a dimmer: the dimmer dims, the colour stays whole", PROFILES.dimmerRgb, { intensity: 0.5, color: [255, 0, 0] }, { 0: 128, 1: 255, 2: 0, 3: 0 }],
    ["a dim range places the level inside it", PROFILES.dimRange, { intensity: 0.5, color: [0, 0, 255] }, { 0: 105, 1: 0, 2: 0, 3: 255 }],
    ["a dim range's start for intensity 0", PROFILES.dimRange, { intensity: 0 }, { 0: 10 }],
    ["an open-only shutter opens at its middle whatever the level", PROFILES.openOnly, { intensity: 0.1 }, { 0: 138 }],
    ["an open-only shutter closes at intensity 0", PROFILES.openOnly, { intensity: 0 }, { 0: 0 }],
    ["strobe 0.5 above strobeOffMax 9", PROFILES.strobeRgb, { intensity: 1, strobe: 0.5 }, { 0: 255, 1: 132 }],
    ["strobe 0 opens the strobe channel at 0", PROFILES.strobeRgb, { intensity: 1, strobe: 0 }, { 0: 255, 1: 0 }],
    ["a 16-bit dimmer gets its fine byte", PROFILES.dimmer16, { intensity: 0.5 }, { 0: 128, 1: 0 }],
    ["a head aims with coarse and fine bytes", PROFILES.wash, { aim: { pan: 0.25, tilt: 1 } }, { 0: 64, 1: 0, 2: 255, 3: 255 }],
    ["a colour wheel takes the nearest slot", PROFILES.spot, { color: [230, 20, 10] }, { 3: 15 }],
    ["a head's gobo attribute is its raw value", PROFILES.spot, { attributes: { gobo: 77 } }, { 4: 77 }],
    ["a laser at 0 turns to its dark colour", PROFILES.laser, { intensity: 0 }, { 0: 25 }],
    ["a master dimmer dims every cell; cells keep the whole colour", PROFILES.tube, { intensity: 0.5, color: [0, 255, 0] }, { 0: 128, 1: 0, 2: 255, 3: 0, 4: 0, 5: 255, 6: 0 }],
  ])("%s", (_name, profile, l, expected) => {
    expect(values(profile, l as Partial<Look>)).toMatchObject(expected);
  });

  it("leaves a dimmer alone for a scene that sets only a colour", () => {
    expect(values(PROFILES.dimmerRgb, { color: [255, 0, 0] })).toEqual({ 1: 255, 2: 0, 3: 0 });
  });

  it("scales live colour channels only when dimming without a colour on a light without a dimmer", () => {
    const rgbw = library.mode(PROFILES.rgbw.id, "m")!;
    expect(scaledChannels(rgbw, look({ intensity: 0.5 }))).toEqual([0, 1, 2, 3]);
    expect(scaledChannels(rgbw, look({ intensity: 0.5, color: [1, 2, 3] }))).toEqual([]);
    expect(scaledChannels(library.mode(PROFILES.dimmerRgb.id, "m")!, look({ intensity: 0.5 }))).toEqual([]);
  });

  it("flashes the colour channels of lights that cannot strobe themselves", () => {
    const flashed = (p: FixtureProfile) => flashedChannels(p, library.mode(p.id, "m")!, look({ strobe: 0.5 }));
    expect(flashed(PROFILES.rgbw)).toEqual([0, 1, 2, 3]);
    expect(flashed(PROFILES.strobeRgb)).toEqual([]);
    expect(flashedChannels(PROFILES.rgbw, library.mode(PROFILES.rgbw.id, "m")!, look({ strobe: 0 }))).toEqual([]);
  });
});

describe("with a SoundSwitch channel table", () => {
  const attr = (channel: number, id: number, extra: Partial<TableAttribute> = {}): TableAttribute =>
    ({ cell: 0, id, channel, fine: null, from: 0, to: 255, ranges: [], ...extra });

  it("leaves a channel SoundSwitch does not drive alone when the table is complete", () => {
    const complete = channelTable([attr(0, 14), attr(1, 15), attr(2, 16)], true, null);
    expect(values(PROFILES.rgbUv, { color: [255, 0, 0] }, complete)).toEqual({ 0: 255, 1: 0, 2: 0 });
    const partial = channelTable([attr(0, 14), attr(1, 15), attr(2, 16)], false, null);
    expect(values(PROFILES.rgbUv, { color: [255, 0, 0] }, partial)).toEqual({ 0: 255, 1: 0, 2: 0, 3: 0 });
  });

  it("strobes inside SoundSwitch's own strobe-speed range", () => {
    const table = channelTable([attr(1, 41, { ranges: [{ from: 0, to: 9, action: 1 }, { from: 100, to: 200, action: 46 }] })], false, null);
    expect(values(PROFILES.strobeRgb, { intensity: 1, strobe: 0.5 }, table)[1]).toBe(150);
  });

  it.each([
    ["own span without ranges", attr(0, 41, { from: 10, to: 20 }), { from: 10, to: 20 }],
    ["the one strobe-speed range", attr(0, 41, { ranges: [{ from: 5, to: 9, action: 46 }, { from: 5, to: 9, action: 46 }] }), { from: 5, to: 9 }],
    ["none with two", attr(0, 41, { ranges: [{ from: 5, to: 9, action: 46 }, { from: 10, to: 19, action: 46 }] }), undefined],
  ])("strobeRangeOf: %s", (_name, a, expected) => {
    expect(strobeRangeOf(a)).toEqual(expected);
  });

  it("answers unknown where the table cannot tell", () => {
    const table = channelTable([attr(0, 1, { fine: 1 })], false, null);
    expect([drivesSlot(table, 0, "dimmer"), drivesSlot(table, 1, "dimmerFine"), drivesSlot(table, 2, "red"), drivesSlot(table, 0, "gobo")]).toEqual([true, true, null, null]);
    const complete = channelTable([attr(0, 1)], true, null);
    expect([drivesSlot(complete, 2, "red"), drivesSlot(complete, 2, "gobo")]).toEqual([false, false]);
  });
});

describe("shutter strobe spans", () => {
  it("joins adjacent strobe ranges and runs slow to fast by their speeds", () => {
    expect(shutterStrobeRange([{ from: 0, to: 9, kind: "open" }, { from: 10, to: 99, kind: "strobe" }, { from: 100, to: 199, kind: "strobe" }])).toEqual({ slow: 10, fast: 199 });
    expect(shutterStrobeRange([{ from: 10, to: 99, kind: "strobe", hz: [20, 10] }, { from: 100, to: 199, kind: "strobe", hz: [10, 1] }])).toEqual({ slow: 199, fast: 10 });
    expect(shutterStrobeRange([{ from: 10, to: 99, kind: "pulse" }])).toEqual({ slow: 10, fast: 99 });
    expect(shutterStrobeRange([{ from: 0, to: 255, kind: "open" }])).toBeUndefined();
  });
});
