import { describe, expect, it } from "vitest";
import { fallbackGraphemeStarts, nextShowName, showLabels, truncateName, uniqueShowName } from "./showNames";

const shows = (...names: string[]) => names.map((name, i) => ({ id: `s${i}`, name }));

describe("show labels", () => {
  it("numbers shows of one name past the names other shows have", () => {
    const labels = showLabels(shows("Gig", "Gig", "Gig (1)", "Club"));
    expect([...labels.values()]).toEqual([
      { label: "Gig (2)", suffix: " (2)" },
      { label: "Gig (3)", suffix: " (3)" },
      { label: "Gig (1)", suffix: "" },
      { label: "Club", suffix: "" },
    ]);
  });
});

describe("names of new and copied shows", () => {
  it.each<[string, string, string[], string]>([
    ["a new show", "unique", ["New Show", "New Show 2"], "New Show 3"],
    ["a free name", "unique", ["Gig"], "New Show"],
    ["a copy of Gig 2 beside Gig", "next", ["Gig", "Gig 2"], "Gig 3"],
    ["a copy of Gig 2 beside Gig and Gig 3", "next", ["Gig", "Gig 2", "Gig 3"], "Gig 4"],
    ["a copy of Gig 1", "next", ["Gig", "Gig 1"], "Gig 1 2"],
    ["a copy of Gig 2 with no Gig", "next", ["Gig 2"], "Gig 2 2"],
    ["a copy of Gig", "next", ["Gig"], "Gig 2"],
  ])("%s", (_case, rule, names, expected) => {
    const name = rule === "unique" ? "New Show" : names[names.length === 1 ? 0 : 1];
    const list = shows(...names);
    expect(rule === "unique" ? uniqueShowName(name, list) : nextShowName(name, list)).toBe(expected);
  });

  it("keeps a numbered name within 60 units", () => {
    const long = "x".repeat(60);
    expect(uniqueShowName(long, shows(long))).toBe(`${"x".repeat(58)} 2`);
  });
});

describe("cutting a name", () => {
  const emoji = "\u{1F3B8}"; // two UTF-16 units
  const family = "\u{1F468}\u200D\u{1F469}\u200D\u{1F467}";

  it("never splits an emoji across the limit, and drops the white space before the cut", () => {
    const name = "a".repeat(57) + "  " + emoji; // units 60 and 61 are the emoji
    expect(name.length).toBe(61);
    expect(truncateName(name, 60)).toBe("a".repeat(57));
    expect(truncateName("b".repeat(59) + emoji, 60)).toBe("b".repeat(59));
    expect(truncateName("short  ", 60)).toBe("short");
  });

  it("keeps joined characters whole without the platform's segmenter", () => {
    const text = `e\u0301${family}\u{1F44B}\u{1F3FD}\u{1F1E9}\u{1F1EA}\u{1F1EB}\u{1F1F7}x`;
    // é | family | waving hand with its skin tone | DE | FR | x
    expect(fallbackGraphemeStarts(text)).toEqual([0, 2, 10, 14, 18, 22]);
  });
});
