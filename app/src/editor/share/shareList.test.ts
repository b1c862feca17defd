import { describe, expect, it, vi } from "vitest";
import { isStale, ShareList, type ShareListSource } from "./shareList";
import { searchShare } from "./searchShare";
import { modeChannelsText, shareErrorText } from "./shareText";
import type { ShareFixture } from "./shareTypes";

const now = 1_700_000_000;
const row = (rid: number, manufacturer: string, fixture: string, more: Partial<ShareFixture> = {}): ShareFixture => ({
  rid,
  uuid: `u-${rid}`,
  manufacturer,
  fixture,
  revision: "",
  uploader: "Manuf.",
  creator: "c",
  lastModified: 0,
  filesize: 0,
  modes: [],
  ...more,
});

/** A bridge double whose list answers are scripted: cached, then one per refresh. */
function source(cachedAt: number | null, refreshes: Array<() => Promise<unknown>>) {
  const calls: boolean[] = [];
  const double: ShareListSource = {
    gdtfShareStatus: async () => ({ listFetchedAt: cachedAt }),
    gdtfShareList: vi.fn(async (refresh: boolean) => {
      calls.push(refresh);
      if (!refresh) return { fetchedAt: cachedAt, fixtures: [row(1, "Old", "Cached")] };
      const next = refreshes.shift();
      if (!next) throw new Error("unexpected refresh");
      return (await next()) as Record<string, unknown>;
    }),
  };
  return { double, calls };
}

const fresh = () => Promise.resolve({ fetchedAt: now, fixtures: [row(2, "New", "Fetched")] });

describe("ShareList", () => {
  it("refreshes a three-hour-old list for the view but not for the pickers", async () => {
    const threeHoursAgo = now - 3 * 3600;
    const kept = source(threeHoursAgo, []);
    const keptStore = new ShareList(kept.double, () => now);
    await keptStore.load("kept");
    expect(kept.calls).toEqual([false]);
    expect(keptStore.snapshot().list?.fixtures[0]?.fixture).toBe("Cached");

    const view = source(threeHoursAgo, [fresh]);
    const viewStore = new ShareList(view.double, () => now);
    await viewStore.load("view");
    expect(view.calls).toEqual([false, true]);
    expect(viewStore.snapshot().list?.fixtures[0]?.fixture).toBe("Fetched");
  });

  it("refreshes for the pickers at most once a page life", async () => {
    const { double, calls } = source(null, [() => Promise.reject({ code: "offline", message: "x" })]);
    const store = new ShareList(double, () => now);
    await store.load("kept");
    await store.load("kept");
    expect(calls).toEqual([true]);
  });

  it("counts a list from the future as stale", () => {
    expect(isStale(now + 60, now)).toBe(true);
    expect(isStale(now - 60, now)).toBe(false);
    expect(isStale(now - 86_401, now)).toBe(true);
    expect(isStale(now - 7_201, now, 7_200)).toBe(true);
  });

  it("keeps the old list when a refresh is refused as busy, and says so", async () => {
    const busy = { code: "busy", message: "Too many requests to GDTF Share at once. Wait a minute, then try again." };
    const { double } = source(now - 10 * 3600, [() => Promise.reject(busy)]);
    const store = new ShareList(double, () => now);
    await store.load("view");
    const state = store.snapshot();
    expect(state.list?.fixtures[0]?.fixture).toBe("Cached");
    expect(state.loading).toBe(false);
    expect(state.error).toEqual(busy);
    expect(shareErrorText(state.error)).toBe("Too many requests to GDTF Share at once. Wait a minute, then try again.");
  });

  it("lets Try Again during a load wait for it, then load again", async () => {
    let finishFirst!: () => void;
    const first = () =>
      new Promise((resolve) => (finishFirst = () => resolve({ fetchedAt: now - 1, fixtures: [row(3, "A", "First")] })));
    const { double, calls } = source(null, [first, fresh]);
    const store = new ShareList(double, () => now);
    const viewLoad = store.load("view");
    await vi.waitFor(() => expect(calls).toEqual([true]));
    const again = store.load("now");
    await Promise.resolve();
    expect(calls).toEqual([true]); // still waiting for the first
    finishFirst();
    await Promise.all([viewLoad, again]);
    expect(calls).toEqual([true, true]);
    expect(store.snapshot().list?.fixtures[0]?.fixture).toBe("Fetched");
  });
});

describe("searchShare", () => {
  const rows = [
    row(1, "Foo Lighting", "Spot 1"),
    row(2, "Acme", "Bar Wash", { name: "FOO" }),
    row(3, "Foo Lighting", "Beam", { longName: "Bar beam 200" }),
    row(4, "Acme", "Foobar"),
  ];
  it.each([
    ["foo bar", [2, 3, 4]],
    ["  BAR   foo ", [2, 3, 4]],
    ["foo spot", [1]],
    ["", [1, 2, 3, 4]],
    ["wash beam", []],
  ])("%j gives rows %j, in list order", (query, rids) => {
    expect(searchShare(rows, query).map((r) => r.rid)).toEqual(rids);
  });
});

describe("share texts", () => {
  it.each([
    [[], ""],
    [[["Off", 0]], ""],
    [[["A", 8]], "8 ch"],
    [[["A", 16], ["B", 8], ["C", 0], ["D", 8]], "8–16 ch"],
  ] as Array<[[string, number][], string]>)("modes %j read %j", (modes, text) => {
    expect(modeChannelsText({ modes })).toBe(text);
  });

  it.each([
    [{ code: "offline", message: "m" }, "Can't get GDTF Share's fixtures. Check your internet connection."],
    [{ code: "server", message: "m" }, "Something went wrong getting GDTF Share's fixtures. Try again later."],
    ["Command gdtf_share_list not found", "Command gdtf_share_list not found"],
    [new Error("x"), "Something went wrong getting GDTF Share's fixtures. Try again later."],
  ])("%j shows %j", (error, text) => {
    expect(shareErrorText(error)).toBe(text);
  });
});
