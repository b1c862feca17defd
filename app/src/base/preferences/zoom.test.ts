import { afterEach, describe, expect, it, vi } from "vitest";
import { nearestZoomStep, stepZoom, zoomKeyCommand } from "./zoom";

describe("zoom steps", () => {
  it.each<[number, number]>([
    [1.3, 1.25],
    [1.375, 1.25],
    [0.95, 0.9],
    [5, 2],
    [0, 0.8],
    [NaN, 1],
    [Infinity, 1],
  ])("nearest step of %d is %d", (x, step) => {
    expect(nearestZoomStep(x)).toBe(step);
  });

  it.each<[number, 1 | -1, number]>([
    [1, 1, 1.1],
    [1.25, -1, 1.1],
    [2, 1, 2],
    [0.8, -1, 0.8],
    [1.3, 1, 1.5],
  ])("from %d stepping %d gives %d", (x, direction, next) => {
    expect(stepZoom(x, direction)).toBe(next);
  });
});

describe("zoom keys", () => {
  const key = (key: string, mods: Partial<{ metaKey: boolean; ctrlKey: boolean; altKey: boolean }> = {}) =>
    zoomKeyCommand({ key, metaKey: false, ctrlKey: false, altKey: false, ...mods });
  it.each<[string, ReturnType<typeof key>, ReturnType<typeof zoomKeyCommand>]>([
    ["Ctrl+=", key("=", { ctrlKey: true }), "in"],
    ["Cmd++", key("+", { metaKey: true }), "in"],
    ["Ctrl+-", key("-", { ctrlKey: true }), "out"],
    ["Ctrl+_", key("_", { ctrlKey: true }), "out"],
    ["Cmd+0", key("0", { metaKey: true }), "reset"],
    ["Cmd+Alt++", key("+", { metaKey: true, altKey: true }), undefined],
    ["plain +", key("+"), undefined],
    ["Ctrl+1", key("1", { ctrlKey: true }), undefined],
  ])("%s", (_, actual, expected) => {
    expect(actual).toBe(expected);
  });
});

describe("the stored zoom", () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.resetModules();
  });

  async function zoomWith(stored: string | null) {
    const store = new Map<string, string>(stored === null ? [] : [["lumvik-ui-zoom", stored]]);
    vi.stubGlobal("localStorage", {
      getItem: (k: string) => store.get(k) ?? null,
      setItem: (k: string, v: string) => store.set(k, v),
      removeItem: (k: string) => store.delete(k),
    });
    vi.resetModules();
    return { zoom: await import("./zoom"), store };
  }

  it.each<[string | null, number]>([
    ["1.3", 1.25],
    ["big", 1],
    ["", 1],
    [null, 1],
    ["2", 2],
  ])("stored %j reads %d", async (stored, factor) => {
    const { zoom } = await zoomWith(stored);
    expect(zoom.currentZoom()).toBe(factor);
  });

  it("stays within the steps and stores the snapped factor", async () => {
    const { zoom, store } = await zoomWith("2");
    zoom.zoomIn();
    expect(zoom.currentZoom()).toBe(2);
    zoom.setZoom(0.7);
    zoom.zoomOut();
    expect(zoom.currentZoom()).toBe(0.8);
    zoom.setZoom(1.12);
    expect(store.get("lumvik-ui-zoom")).toBe("1.1");
    zoom.resetZoom();
    expect(zoom.currentZoom()).toBe(1);
  });
});
