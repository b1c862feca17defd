import { describe, expect, it, vi } from "vitest";
import { BUILT_IN_PROFILES } from "./builtin/index";
import { gridPositions, gridShape, housingOf, makeUserId, openLibraryId, userSlug } from "./ids";
import { FixtureLibrary, searchRank, type OpenRow } from "./library";
import type { FixtureProfile } from "./profile";

function fixture(id: string, model = "Par", extra: Partial<FixtureProfile> = {}): FixtureProfile {
  return {
    id,
    manufacturer: "Acme",
    model,
    category: "uplight",
    mount: "floor",
    physical: {},
    modes: [{ id: "3ch", name: "3 channels", blocks: [{ part: "head", channels: ["red", "green", "blue"] }] }],
    ...extra,
  };
}

const row = (id: string, file: string, key: string, extra: Partial<OpenRow> = {}): OpenRow => ({
  id, library: "ofl", key, file, manufacturer: "Open", model: key, category: "uplight", modes: [["4 channels", 4]], ...extra,
});

describe("FixtureLibrary layers", () => {
  it("holds the built-in profiles with their compiled modes", () => {
    const lib = new FixtureLibrary(BUILT_IN_PROFILES);
    expect(lib.get("generic/spot")?.model).toBe("Spot moving head");
    expect(lib.mode("generic/spot", "14ch")?.footprint).toBe(14);
    expect(lib.mode("generic/spot", "99ch")).toBeUndefined();
    expect(lib.layerOf("generic/spot")).toBe("built-in");
    expect(lib.entries().find((e) => e.id === "generic/pixel-tube-rgb")?.channels).toEqual([3, 48]);
  });

  it("refuses ids that are not its own layer's, profiles with problems and repeated ids", () => {
    const lib = new FixtureLibrary(BUILT_IN_PROFILES);
    const listener = vi.fn();
    lib.subscribe(listener);
    expect(lib.setShow([fixture("generic/par-rgb"), fixture("ofl/a/b"), fixture("qlcplus/a/b")])).toEqual([
      { id: "generic/par-rgb", problems: [`id must start with "user/"`] },
    ]);
    const rejected = lib.setUser([fixture("user/a"), { ...fixture("user/a"), model: "" }, fixture("ofl/a/b"), 7]);
    expect(rejected).toEqual([
      { id: "user/a", problems: ["no model", "listed twice"] },
      { id: "ofl/a/b", problems: [`id must start with "user/"`] },
      { id: "", problems: [`id must start with "user/"`] },
    ]);
    expect(lib.rejected("user")).toBe(rejected);
    expect(lib.get("user/a")?.model).toBe("Par");
    expect(listener).toHaveBeenCalledTimes(2);
    expect(lib.version).toBe(2);
  });

  it("looks ids up built-in first, then show, user and open", () => {
    const lib = new FixtureLibrary(BUILT_IN_PROFILES);
    lib.setUser([fixture("user/x", "From user", { user: { revision: 3, updated: "2026-01-01T00:00:00Z" } })]);
    lib.setShow([fixture("user/x", "From show")]);
    expect([lib.get("user/x")?.model, lib.layerOf("user/x"), lib.latest("user/x")?.model]).toEqual(["From show", "show", "From user"]);
    expect(lib.inLayer("user", "user/x")?.model).toBe("From user");
    expect(lib.revisionKey("user/x")).toBe("0");
    lib.setShow([]);
    expect([lib.revisionKey("user/x"), lib.revision("user/x")]).toEqual(["3", 3]);
    expect(lib.browsable.map((p) => p.model)).toContain("From user");
  });

  it("maps a retired mode id to the mode that replaced it", () => {
    const lib = new FixtureLibrary();
    lib.setUser([fixture("user/r", "Par", { retiredModes: { old: "3ch" } })]);
    expect([lib.currentModeId("user/r", "3ch"), lib.currentModeId("user/r", "old"), lib.currentModeId("user/r", "nope")]).toEqual(["3ch", "3ch", "nope"]);
  });

  it("searches entries by every word, in any order, whole words of the model and kind first, then the shorter model", () => {
    const lib = new FixtureLibrary(BUILT_IN_PROFILES);
    expect(lib.searchEntries("  RGB    par ").map((e) => e.id)).toEqual(["generic/par-rgb", "generic/par-rgbw", "generic/par-bar-4", "generic/effect-bar"]);
    expect(lib.searchEntries("par rgb")).toEqual(lib.searchEntries("RGB par"));
    expect(lib.searchEntries("")).toHaveLength(12);
    expect(lib.search("RGB  LED par").map((p) => p.id)).toEqual(["generic/par-rgb"]);
    expect(lib.makers()).toEqual(["Generic"]);
  });

  it.each<[string, { model: string; category: string }, string, number]>([
    ["a whole word of the model and the kind", { model: "RGBW moving head wash", category: "moving-head-wash" }, "moving head", 6],
    ["the kind alone", { model: "Intimidator Spot 360", category: "moving-head-spot" }, "moving head", 2],
    ["a word only begun in the model", { model: "Headliner", category: "flash" }, "head", 0],
    ["a word of a model written with signs", { model: "RGBWA+UV uplight", category: "uplight" }, "uv uplight", 5],
  ])("ranks %s", (_, entry, query, rank) => {
    expect(searchRank(entry, query.split(" "))).toBe(rank);
  });
});

describe("the open library", () => {
  const rows = [
    row("ofl/open/par", "ofl/open", "open/par"),
    row("ofl/open/wash", "ofl/open", "open/wash"),
    row("ofl/other/bar", "ofl/other", "other/bar"),
    row("qlcplus/open/par", "qlcplus/open", "Open/Open-Par.qxf", { library: "qlcplus", hidden: "duplicate", same: "ofl/open/par" }),
    row("ofl/dup/par", "ofl/dup", "dup/par", { hidden: "duplicate", same: "ofl/open/par" }),
  ];
  // The conversion stand-in: a definition's `id` becomes the profile id.
  const convert = (definition: unknown) => fixture((definition as { id: string }).id);

  it("lists rows that are not hidden and orders versions canonical first, QLC+ last", () => {
    const lib = new FixtureLibrary();
    lib.setOpen(rows, undefined);
    expect(lib.entries().map((e) => e.id)).toEqual(["ofl/open/par", "ofl/open/wash", "ofl/other/bar"]);
    expect(lib.rowOf("qlcplus/open/par")).toBe("ofl/open/par");
    expect(lib.versions("ofl/open/par").map((v) => [v.id, v.source])).toEqual([
      ["ofl/open/par", "ofl"], ["ofl/dup/par", "ofl"], ["qlcplus/open/par", "qlcplus"],
    ]);
  });

  it("loads each file once, keeps converted profiles whose id matches the row, and retries a failed file", async () => {
    const lib = new FixtureLibrary();
    lib.setOpenConverter(convert);
    let otherFails = true;
    const loader = vi.fn(async (file: string) => {
      if (file === "ofl/other") {
        if (otherFails) throw new Error("offline");
        return { "other/bar": { id: "ofl/other/bar" } };
      }
      return { "open/par": { id: "ofl/open/par" }, "open/wash": { id: "ofl/open/not-the-row" } };
    });
    lib.setOpen(rows, loader);
    await expect(lib.loadOpen(["ofl/open/par", "ofl/other/bar", "ofl/open/wash"])).rejects.toThrow("offline");
    expect(lib.layerOf("ofl/open/par")).toBe("open");
    expect(lib.mode("ofl/open/par", "3ch")?.footprint).toBe(3);
    expect(lib.get("ofl/open/wash")).toBeUndefined();
    await lib.loadOpen(["ofl/open/par", "ofl/open/wash"]);
    otherFails = false;
    await lib.loadOpen(["ofl/other/bar"]);
    expect(lib.get("ofl/other/bar")).toBeDefined();
    expect(loader.mock.calls.map((c) => c[0])).toEqual(["ofl/open", "ofl/other", "ofl/other"]);
  });

  it("does nothing without a loader, and empties the open layer when the index is set again", async () => {
    const lib = new FixtureLibrary();
    lib.setOpenConverter(convert);
    lib.setOpen(rows, undefined);
    await lib.loadOpen(["ofl/open/par"]);
    lib.setOpen(rows, async () => ({ "open/par": { id: "ofl/open/par" } }));
    await lib.loadOpen(["ofl/open/par"]);
    expect(lib.get("ofl/open/par")).toBeDefined();
    lib.setOpen(rows, async () => ({}));
    expect(lib.get("ofl/open/par")).toBeUndefined();
  });
});

describe("ids and grids", () => {
  it.each([
    ["Chauvet DJ", "SlimPAR Pro H USB", "user/chauvet-dj-slimpar-pro-h-usb-ab12"],
    ["Électro  Lumière", "Façade ½", "user/electro-lumiere-facade-1-2-ab12"],
    ["", "!!!", "user/ab12"],
  ])("makes a user id from %j and %j", (maker, model, id) => {
    expect(makeUserId(maker, model, "ab12")).toBe(id);
  });

  it("cuts user slugs to 80 characters and makes random suffixes of 4 base-36 characters", () => {
    expect(userSlug("a".repeat(79), "b")).toBe("a".repeat(79));
    expect(makeUserId("Acme", "Par")).toMatch(/^user\/acme-par-[0-9a-z]{4}$/);
  });

  it.each([
    ["ofl", "cameo/flat-pro-18", "ofl/cameo/flat-pro-18"],
    ["qlcplus", "Cameo/Cameo-Flat-Pro-18.qxf", "qlcplus/cameo/flat-pro-18-qxf"],
    ["ofl", "eurolite/eurolite", "ofl/eurolite/eurolite"],
    ["ofl", "a b/c/d", "ofl/a-b/c-d"],
  ])("makes the %s id of %s", (library, key, id) => {
    expect(openLibraryId(library, key)).toBe(id);
  });

  it("shapes grids and centres their rows", () => {
    expect([gridShape(7), gridShape(40), gridShape(1), gridShape(0)]).toEqual([[3, 3], [6, 7], [1, 1], [1, 0]]);
    expect(gridPositions(3, 2, 1, 1)).toEqual([[-0.5, -0.5], [0.5, -0.5], [0, 0.5]]);
    expect(gridPositions(4, 2, 2, 1, 0.333)).toEqual([[-1, -0.5], [1, -0.5], [-0.67, 0.5], [1.33, 0.5]]);
  });

  it("falls back to the first housing, then black", () => {
    const withHousings = fixture("user/h", "P", { housings: [{ id: "white", label: "White", hex: "#f0f0f0" }] });
    expect([housingOf(withHousings, "white").id, housingOf(withHousings, "red").id, housingOf(fixture("user/n")).hex]).toEqual(["white", "white", "#1b1c20"]);
  });
});
