import { describe, expect, it } from "vitest";
import {
  artNetAddress,
  channelRangeName,
  defaultRecordingName,
  formatAgo,
  formatBytes,
  formatElapsed,
  universeChoices,
} from "../base/units/formats";
import { FrameTimeSampler, showFigures } from "./usageFigures";

describe("display formats", () => {
  it.each<[string, () => string, string]>([
    ["an hour less a millisecond", () => formatElapsed(3_599_999), "59:59"],
    ["exactly an hour", () => formatElapsed(3_600_000), "1:00:00"],
    ["a negative time", () => formatElapsed(-5), "0:00"],
    ["65 s", () => formatElapsed(65_400), "1:05"],
    ["nothing", () => formatAgo(null), "never"],
    ["1499 ms", () => formatAgo(1499), "just now"],
    ["1500 ms", () => formatAgo(1500), "2 s ago"],
    ["59 999 ms", () => formatAgo(59_999), "60 s ago"],
    ["60 000 ms", () => formatAgo(60_000), "1 min ago"],
    ["port address 0", () => artNetAddress(0), "Art-Net 0:0:0"],
    ["port address 273", () => artNetAddress(273), "Art-Net 1:1:1"],
    ["the highest port address", () => artNetAddress(0x7fff), "Art-Net 127:15:15"],
    ["1023 bytes", () => formatBytes(1023), "1023 B"],
    ["1024 bytes", () => formatBytes(1024), "1 KB"],
    ["1 048 576 bytes", () => formatBytes(1_048_576), "1.0 MB"],
    ["one channel", () => channelRangeName(0, 17, 1), "U1 · 17"],
    ["a range", () => channelRangeName(2, 17, 8), "U3 · 17–24"],
    ["a moment's recording name", () => defaultRecordingName(new Date(2026, 2, 5, 21, 7)), "Show 2026-03-05 21.07"],
  ])("%s reads as expected", (_case, format, text) => {
    expect(format()).toBe(text);
  });

  it("offers universes 1 to 16, plus a universe beyond them", () => {
    expect(universeChoices(3)).toHaveLength(16);
    expect(universeChoices(40).slice(-2)).toEqual([15, 40]);
  });
});

describe("the frame-time sampler", () => {
  const feed = (intervals: number[]) => {
    const sampler = new FrameTimeSampler();
    let now = 10_000;
    sampler.sample(now);
    for (const ms of intervals) sampler.sample((now += ms));
    return sampler;
  };

  it("counts an interval of exactly 1000 ms and drops one of 1000.5 ms", () => {
    expect(feed([...Array(59).fill(16), 1000]).take()).toEqual({ frames: 60, frameMsP50: 16, frameMsP95: 16 });
    expect(feed([...Array(59).fill(16), 1000.5]).take()).toBeNull();
  });

  it("gives the median and the 95th percentile, and starts afresh after each take", () => {
    const sampler = feed([...Array(90).fill(16), ...Array(10).fill(40)]);
    expect(sampler.take()).toEqual({ frames: 100, frameMsP50: 16, frameMsP95: 40 });
    expect(sampler.take()).toBeNull();
  });

  it("gives nothing for 59 frames, yet clears them", () => {
    const sampler = feed(Array(59).fill(20));
    expect(sampler.take()).toBeNull();
    for (let i = 1; i <= 59; i++) sampler.sample(20_000 + i * 20);
    // 58 new intervals count (the first is too long): null only if the old 59 were cleared.
    expect(sampler.take()).toBeNull();
  });

  it("does not count the first sample after a reset", () => {
    const sampler = feed(Array(60).fill(16));
    sampler.sample(0, true);
    sampler.sample(500_000);
    expect(sampler.take()).toEqual({ frames: 60, frameMsP50: 16, frameMsP95: 16 });
  });
});

describe("the show's usage figures", () => {
  const library = {
    get: (id: string) =>
      ({
        "generic/wash": { category: "wash" },
        "generic/spider": { category: "multi", units: [{ kind: "moving-head-beam" }] },
        "user/mine": { category: "moving-head" },
      })[id],
  };

  it("counts lights and custom ones, lists known built-in profiles, and finds moving heads in units", () => {
    const fixtures = ["generic/wash", "generic/wash", "user/mine", "gone/fixture", "generic/spider"].map((fixtureId) => ({ fixtureId }));
    expect(showFigures(fixtures, library)).toEqual({
      lights: 5,
      customLights: 1,
      fixtureProfiles: ["generic/spider", "generic/wash"],
      movingHeads: true,
    });
    expect(showFigures([{ fixtureId: "generic/wash" }], library).movingHeads).toBe(false);
  });
});
