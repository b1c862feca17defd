import { describe, expect, it } from "vitest";
import { parseSnap, parseStageQuality, stepInUnits } from "../../base/preferences/stageSettings";
import { placeSettingsWindow } from "./sizingPass";
import { libraryCredits } from "./libraryCredits";

describe("stage settings", () => {
  it.each<[string | null, { step: number; angle: number }]>([
    ['{"step":0.2,"angle":45}', { step: 0.05, angle: 45 }],
    ['{"step":0.3048,"angle":7}', { step: 0.3048, angle: 5 }],
    ["not json", { step: 0.05, angle: 5 }],
    [null, { step: 0.05, angle: 5 }],
    ["[1]", { step: 0.05, angle: 5 }],
  ])("reads %s", (text, expected) => {
    expect(parseSnap(text)).toEqual(expected);
  });

  it("reads anything but low and max as standard quality", () => {
    expect(["high", "low", "max", "", null].map((t) => parseStageQuality(t))).toEqual(["standard", "low", "max", "standard", "standard"]);
  });

  it("shows a stored step in the other units at the same place of the list", () => {
    expect(stepInUnits(0.1, "imperial")).toBe(0.1524);
    expect(stepInUnits(0.1524, "metric")).toBe(0.1);
    expect(stepInUnits(0.1, "metric")).toBe(0.1);
  });
});

describe("the settings window's size", () => {
  const page = (content: number, zoom = 1) => ({ contentHeight: () => content, viewportHeight: () => 300, availableScreen: () => ({ width: 1000, height: 800 }), zoom: () => zoom });
  const monitor = { scaleFactor: 1, workArea: { position: { x: 0, y: 30 }, size: { width: 1920, height: 1050 } } };
  const measured = { monitor, outer: { width: 460, height: 350 }, inner: { width: 460, height: 320 }, position: { x: 700, y: 900 }, scale: 1 };

  it("fits the content, widens with the zoom and stays inside the work area", () => {
    const placed = placeSettingsWindow(measured, page(700, 1.25));
    expect(placed.size).toEqual({ width: 575, height: 720 });
    expect(placed.position).toEqual({ x: 700, y: 330 });
    expect(placeSettingsWindow(measured, page(5000)).size?.height).toBe(1020);
  });

  it("leaves a window that already fits where it is", () => {
    expect(placeSettingsWindow({ ...measured, position: { x: 10, y: 40 } }, page(300))).toEqual({ size: null, position: null });
  });
});

describe("library credits", () => {
  it("credit only the data built in, naming its commit and package version", () => {
    const both = libraryCredits({ oflCommit: "9322c2d", oflLicense: "MIT License\n…", qlcplusVersion: "4.12.6-1", apacheLicense: "Apache…\nEND OF TERMS AND CONDITIONS" });
    expect(both.map((c) => `${c.name} · ${c.licence}`)).toEqual(["Open Fixture Library · MIT", "QLC+ · Apache-2.0"]);
    expect(both[0].text).toContain("upstream commit 9322c2d");
    expect(both[1].text).toContain("qlcplus-data 4.12.6-1");
    expect(libraryCredits({ oflCommit: null, oflLicense: null, qlcplusVersion: null, apacheLicense: null })).toEqual([]);
  });
});
