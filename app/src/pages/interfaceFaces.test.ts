import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { loadInterfaceFaces } from "./interfaceFaces";

// A page on `platform` whose faces load after `loadMs` (never, with Infinity), or fail then.
function fakePage(platform: string, loadMs: number, fails = false) {
  const asked: string[] = [];
  vi.stubGlobal("document", {
    documentElement: { dataset: { platform } },
    fonts: {
      load: (face: string) => {
        asked.push(face);
        return new Promise((resolve, reject) => {
          if (loadMs !== Infinity) setTimeout(() => (fails ? reject(new Error("no such face")) : resolve([])), loadMs);
        });
      },
    },
  });
  return asked;
}

// How long the start waits on a page, by fake time.
async function waited(): Promise<number> {
  let done = false;
  const start = Date.now();
  void loadInterfaceFaces(1500).then(() => (done = true));
  await vi.advanceTimersByTimeAsync(0);
  while (!done) await vi.advanceTimersByTimeAsync(10);
  return Date.now() - start;
}

describe("the bundled faces before the first paint", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it("are waited for where the interface is drawn in them, until they come", async () => {
    const asked = fakePage("other", 200);
    expect(await waited()).toBe(200);
    expect(asked).toEqual(['13px "Inter Variable"', '12px "Geist Mono Variable"']);
  });

  it("hold the page no longer than the limit when they never come", async () => {
    fakePage("other", Infinity);
    expect(await waited()).toBe(1500);
  });

  it("let the page start when they fail to load", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    fakePage("other", 200, true);
    expect(await waited()).toBe(200);
  });

  it("are not asked for where the system's faces come first", async () => {
    const asked = fakePage("mac", 200);
    expect(await waited()).toBe(0);
    expect(asked).toEqual([]);
  });
});
