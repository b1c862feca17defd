import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ShowPersistence, type ShowStoreApi } from "./showPersistence";
import type { ShowDocument } from "../showDocument";

const stored = (haze = 0.35) => ({ version: 15, fixtures: [], haze, updatedAt: "2026-01-01T00:00:00.000Z" });

// A store double: shows by id, every save recorded, failures on demand.
function fakeStore(shows: Record<string, unknown>) {
  const saves: { id: string; show: ShowDocument }[] = [];
  let failures = 0;
  const api: ShowStoreApi = {
    loadShow: async (id) => {
      if (!(id in shows)) throw new Error(`no show ${id}`);
      return shows[id];
    },
    saveShow: async (id, show) => {
      if (failures > 0) {
        failures--;
        throw new Error("disk full");
      }
      saves.push({ id, show });
    },
  };
  return { api, saves, failNext: (n: number) => (failures = n) };
}

const setHaze = (haze: number) => (s: ShowDocument) => ({ ...s, haze });

describe("show persistence", () => {
  beforeEach(() => vi.useFakeTimers({ now: Date.parse("2026-02-01T00:00:00Z") }));
  afterEach(() => vi.useRealTimers());

  async function opened(shows: Record<string, unknown>, id = "a") {
    const store = fakeStore(shows);
    const keeper = new ShowPersistence(store.api);
    await keeper.open(id);
    return { ...store, keeper };
  }

  it("saves 400 ms after the last change, once", async () => {
    const { keeper, saves } = await opened({ a: stored() });
    keeper.commit(setHaze(0.5));
    await vi.advanceTimersByTimeAsync(300);
    keeper.commit(setHaze(0.6));
    await vi.advanceTimersByTimeAsync(300);
    expect(saves).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(100);
    expect(saves.map((s) => [s.id, s.show.haze])).toEqual([["a", 0.6]]);
    await vi.advanceTimersByTimeAsync(5000);
    expect(saves).toHaveLength(1);
  });

  it("saves an edit made just before the page hides or the show switches", async () => {
    const { keeper, saves } = await opened({ a: stored(), b: stored(0.9) });
    keeper.commit(setHaze(0.5));
    await keeper.saveNow(); // what pagehide and visibilitychange do
    expect(saves.map((s) => s.show.haze)).toEqual([0.5]);

    keeper.commit(setHaze(0.7));
    await keeper.open("b");
    await vi.runAllTimersAsync();
    expect(saves.map((s) => [s.id, s.show.haze])).toEqual([["a", 0.5], ["a", 0.7]]);
    expect(keeper.state.loadedFor).toBe("b");
  });

  it("retries a failed save until it succeeds", async () => {
    const { keeper, saves, failNext } = await opened({ a: stored() });
    failNext(2);
    keeper.commit(setHaze(0.5));
    await vi.advanceTimersByTimeAsync(400);
    expect(keeper.state.saveError).toBe("Couldn't save the stage: disk full");
    await vi.advanceTimersByTimeAsync(1000); // second attempt fails too
    expect(saves).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(2000);
    expect(saves.map((s) => s.show.haze)).toEqual([0.5]);
    expect(keeper.state.saveError).toBeNull();
  });

  it("lets a newer change replace a failed save instead of retrying the old one", async () => {
    const { keeper, saves, failNext } = await opened({ a: stored() });
    failNext(1);
    keeper.commit(setHaze(0.5));
    await vi.advanceTimersByTimeAsync(400);
    keeper.commit(setHaze(0.6));
    await vi.runAllTimersAsync();
    expect(saves.map((s) => s.show.haze)).toEqual([0.6]);
  });

  it("never saves a show it could not read", async () => {
    const { keeper, saves } = await opened({ a: { version: 99, fixtures: [] } });
    expect(keeper.state.loaded).toBe(true);
    expect(keeper.state.saveError).toBe(
      "Couldn't read the saved stage, so changes won't be saved: show.json is from a newer lumvik (stage version 99, this one reads up to 15)",
    );
    keeper.commit(setHaze(0.5));
    await keeper.saveNow();
    await vi.runAllTimersAsync();
    expect(saves).toHaveLength(0);
  });

  it("saves nothing of a trial until it is applied", async () => {
    const { keeper, saves } = await opened({ a: stored() });
    const h = await import("./editHistory");
    keeper.update((s) => h.tryChange(s, setHaze(0.9), Date.now()));
    await vi.runAllTimersAsync();
    expect(saves).toHaveLength(0);
    keeper.update(h.discard);
    await vi.runAllTimersAsync();
    expect(saves).toHaveLength(0);
    keeper.update((s) => h.tryChange(s, setHaze(0.8), Date.now()));
    keeper.update(h.apply);
    await vi.runAllTimersAsync();
    expect(saves.map((s) => s.show.haze)).toEqual([0.8]);
  });

  it("writes the document with its keys in order and without empty lists", async () => {
    const { keeper, saves } = await opened({ a: stored() });
    keeper.commit((s) => ({ ...s, objects: [], roomLight: 0.4, space: "hall" }));
    await keeper.saveNow();
    expect(Object.keys(saves[0].show)).toEqual(["version", "fixtures", "haze", "updatedAt", "space", "roomLight"]);
  });
});
