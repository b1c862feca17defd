import { describe, expect, it } from "vitest";
import { megabytes, parseReleaseText, releaseSections, releasesSince, sheetPercent } from "./releaseNotes";

const release = (version: string, ...notes: Array<[string, Record<string, string>]>) => ({ version, notes: notes.map(([type, text]) => ({ type, text })) });

describe("release notes", () => {
  const releases = [
    release("0.34.0", ["new", { en: "Old thing" }]),
    release("0.35.0", ["fixed", { en: "A fix", de: "Eine Korrektur" }], ["mystery", { en: "Odd" }]),
    release("0.36.0", ["new", { en: "Shiny" }], ["breaking", { en: "Careful" }], ["fixed", { fr: "seulement" }]),
  ];

  it("takes the releases after the installed one up to the target, by kind, in the language", () => {
    expect(releasesSince(releases, "0.34.0", "0.36.0", "de")).toEqual([
      { title: "breaking", kind: "breaking", items: ["Careful"], text: [] },
      { title: "new", kind: "new", items: ["Shiny"], text: [] },
      { title: "fixed", kind: "fixed", items: ["Eine Korrektur"], text: [] },
      { title: "", kind: "other", items: ["Odd"], text: [] },
    ]);
  });

  it("falls back to the plain text only when the target has no entry", () => {
    const offer = { version: "0.37.0", currentVersion: "0.35.0", notes: "## Fixed\n- crash on start", releaseNotes: releases };
    expect(releaseSections(offer, "en")).toEqual([{ title: "Fixed", kind: "fixed", items: ["Crash on start"], text: [] }]);
    const empty = { ...offer, version: "0.38.0", releaseNotes: [release("0.38.0", ["new", { fr: "x" }])] };
    expect(releaseSections(empty, "en")).toEqual([]);
    expect(releasesSince(releases, "nope", "0.36.0", "en")?.map((s) => s.items)).toEqual([["Careful"], ["Shiny"]]);
  });

  it("reads headings, items and paragraphs from plain text", () => {
    const sections = parseReleaseText("Intro line\n# FIXES\n* one\n### fixed\n- two\n  \n# Faster\nQuicker now\n# Empty\n");
    expect(sections.map((s) => [s.title, s.kind, s.items, s.text])).toEqual([
      ["Faster", "improved", [], ["Quicker now"]],
      ["FIXES", "fixed", ["One"], []],
      ["fixed", "fixed", ["Two"], []],
      ["", "other", [], ["Intro line"]],
    ]);
  });

  it("keeps markup in notes as text", () => {
    const [section] = parseReleaseText("- <img src=x onerror=alert(1)> and <script>alert(2)</script>");
    expect(section.items).toEqual(["<img src=x onerror=alert(1)> and <script>alert(2)</script>"]);
  });

  it("shows download progress in megabytes and whole percent", () => {
    expect(megabytes(12_345_678)).toBe("12.3 MB");
    expect(megabytes(50_000_000)).toBe("50.0 MB");
    expect(sheetPercent({ downloaded: 12_345_678, total: 50_000_000 })).toBe(25);
    expect(sheetPercent({ downloaded: 9, total: null })).toBeNull();
    expect(sheetPercent({ downloaded: 900, total: 100 })).toBe(100);
  });
});
