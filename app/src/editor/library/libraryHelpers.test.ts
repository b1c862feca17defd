import { describe, expect, it } from "vitest";
import { FixtureLibrary, type LibraryEntry } from "../../library/library";
import type { FixtureProfile } from "../../library/profile";
import type { ShareFixture } from "../share/shareTypes";
import { channelRangeText, footprintsText } from "./channelTexts";
import { fixtureSource } from "./fixtureSource";
import { groupByCategory, groupByMaker, groupsWithVerified } from "./grouping";
import { highlightQuery } from "../../base/ui/highlightQuery";
import { shareMatchesOf } from "./librarySearch";

function fixture(id: string, extra: Partial<FixtureProfile> = {}): FixtureProfile {
  return {
    id,
    manufacturer: "Acme",
    model: "Par",
    category: "uplight",
    mount: "floor",
    physical: {},
    modes: [
      { id: "3ch", name: "3 channels", blocks: [{ part: "head", channels: ["red", "green", "blue"] }] },
      { id: "4ch", name: "4 channels", blocks: [{ part: "head", channels: ["dimmer", "red", "green", "blue"] }], unverified: "not checked yet" },
    ],
    ...extra,
  };
}

const checked = { manual: "https://example.com/par.pdf", checks: [{ mode: "3ch", dmx: { 1: 255 }, expect: {} }] };

describe("highlightQuery", () => {
  const marked = (text: string, query: string) => highlightQuery(text, query).map((p) => (p.marked ? `[${p.text}]` : p.text)).join("");
  it.each([
    ["a word at the start", "Moving Head", "Moving", "[Moving] Head"],
    ["every occurrence, in any case", "Ha Ha", "ha", "[Ha] [Ha]"],
    ["several words, overlapping runs joined", "Spotlight", "spot otl", "[Spotl]ight"],
    ["a blank query leaves it plain", "Moving Head", "  ", "Moving Head"],
    ["a lower case of another length leaves it plain", "İstanbul Par", "par", "İstanbul Par"],
  ])("%s", (_, text, query, expected) => {
    expect(marked(text, query)).toBe(expected);
  });
});

describe("channel counts as text", () => {
  it.each<[string, [string, number][], string]>([
    ["two distinct counts", [["a", 8], ["b", 8], ["c", 12]], "8 · 12 ch"],
    ["more than three become a range", [["a", 1], ["b", 3], ["c", 5], ["d", 9]], "1–9 ch"],
    ["three stay listed, sorted", [["a", 12], ["b", 3], ["c", 5]], "3 · 5 · 12 ch"],
    ["only empty modes", [["a", 0], ["b", 0]], ""],
  ])("footprints: %s", (_, modes, expected) => {
    expect(footprintsText(modes)).toBe(expected);
  });

  it.each<[[number, number], string]>([
    [[6, 6], "6 ch"],
    [[3, 48], "3–48 ch"],
    [[0, 0], ""],
  ])("range of %j", (channels, expected) => {
    expect(channelRangeText({ channels })).toBe(expected);
  });
});

describe("fixtureSource", () => {
  const library = new FixtureLibrary([fixture("acme/par", checked), fixture("acme/bare")]);
  library.setUser([
    fixture("user/gdtf-with-version", { source: { library: "gdtf", key: "U-1", version: "1234" } }),
    fixture("user/gdtf-without-version", { source: { library: "gdtf", key: "U-2" } }),
    fixture("user/mine"),
  ]);
  it.each<[string, string, string | undefined, string | undefined]>([
    ["an open-library id", "ofl/acme/par", undefined, "ofl"],
    ["a QLC+ id", "qlcplus/acme/par", undefined, "qlcplus"],
    ["a GDTF Share copy with its version", "user/gdtf-with-version", undefined, "gdtf"],
    ["a GDTF copy without a version", "user/gdtf-without-version", undefined, "user"],
    ["a fixture of the user's", "user/mine", undefined, "user"],
    ["a built-in fixture with manual and checks", "acme/par", undefined, "verified"],
    ["the same in a checked mode", "acme/par", "3ch", "verified"],
    ["the same in a mode marked unverified", "acme/par", "4ch", undefined],
    ["a mode id that names no mode", "acme/par", "99ch", "verified"],
    ["a built-in fixture without checks", "acme/bare", undefined, undefined],
  ])("%s", (_, id, modeId, expected) => {
    expect(fixtureSource(id, modeId, library)).toBe(expected);
  });
});

describe("grouping", () => {
  const entry = (id: string, manufacturer: string, category: string): LibraryEntry => ({
    id, manufacturer, model: id, description: "", category, channels: [3, 3], modes: [["3", 3]],
  });
  const entries = [entry("a", "Beta", "laser"), entry("b", "Acme", "uplight"), entry("c", "Beta", "multi"), entry("d", "Acme", "uplight"), entry("e", "Acme", "laser")];
  const verified = (e: LibraryEntry) => e.id === "d" || e.id === "e";

  it("orders kinds as the library does and labels them as the lights panel does", () => {
    expect(groupByCategory(entries).map((g) => [g.label, g.defs.map((d) => d.id)])).toEqual([
      ["Uplights", ["b", "d"]],
      ["Multi", ["c"]],
      ["Lasers", ["a", "e"]],
    ]);
  });

  it("puts the verified entries in a group of their own first", () => {
    expect(groupsWithVerified(entries, verified).map((g) => [g.key, g.label, g.defs.map((d) => d.id)])).toEqual([
      ["verified", "Verified", ["d", "e"]],
      ["uplight", "Uplights", ["b"]],
      ["multi", "Multi", ["c"]],
      ["laser", "Lasers", ["a"]],
    ]);
    expect(groupsWithVerified(entries, () => false)[0]!.key).toBe("uplight");
  });

  it("groups by maker in order of appearance, verified first within each", () => {
    expect(groupByMaker(entries, verified).map((g) => [g.maker, g.defs.map((d) => d.id)])).toEqual([
      ["Beta", ["a", "c"]],
      ["Acme", ["d", "e", "b"]],
    ]);
  });
});

describe("GDTF Share matches", () => {
  const row = (rid: number, uuid: string, fixtureName: string): ShareFixture => ({
    rid, uuid, manufacturer: "Acme", fixture: fixtureName, revision: `r${rid}`, uploader: "Manuf.", creator: "c", lastModified: 0, filesize: 0, modes: [["m", 6]],
  });
  const rows = [row(1, "AAAA-1", "Par 64"), row(2, "aaaa-1", "Par 64"), row(3, "{AAAA-1}", "Par 64 v3"), row(4, "BBBB-2", "Par 56"), row(5, "CCCC-3", "Wash")];
  it("hides every revision of a fixture type already downloaded", () => {
    const owned = (uuid: string) => (uuid.replace(/[{}]/g, "").toLowerCase() === "aaaa-1" ? fixture("user/x") : undefined);
    expect(shareMatchesOf(rows, "par", owned).map((r) => r.rid)).toEqual([4]);
    expect(shareMatchesOf(rows, "par", () => undefined).map((r) => r.rid)).toEqual([1, 2, 3, 4]);
  });
});
