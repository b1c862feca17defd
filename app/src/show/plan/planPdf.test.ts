import { describe, expect, it } from "vitest";
import { genericStage } from "../space";
import { A4, LETTER, paperFor, pointsPerMetre } from "./paper";
import { fitScale } from "./planDrawing";
import { planFileName } from "./exportPlanPdf";
import { planFixtures, planInput } from "./planFixtures";
import { planPdf, rowsBeside } from "./planPdf";
import { readPlanSettings } from "./planSettings";

const pageCount = (pdf: string) => Number(/\/Count (\d+)/.exec(pdf)?.[1]);
const texts = (pdf: string) => [...pdf.matchAll(/\(((?:\\.|[^\\)])*)\) Tj/g)].map((m) => m[1]);

describe("the paper", () => {
  it.each([
    ["en-US", "Letter"],
    ["es-419", "Letter"],
    ["es-MX", "Letter"],
    ["en", "Letter"],
    ["fr-CA", "Letter"],
    ["en-GB", "A4"],
    ["de", "A4"],
    ["pt-BR", "A4"],
    ["", "A4"],
    ["not a tag!", "A4"],
  ])("for %j is %s", (language, paper) => {
    expect(paperFor(language).name).toBe(paper);
  });
});

describe("the plan's pages", () => {
  it("draws the generic stage on A4 beside the table at 1:100: at 1:75 its 15 m would need 567 points", () => {
    expect(15 * pointsPerMetre(75)).toBeCloseTo(566.93, 2);
    expect(fitScale(15, 13, { w: 841.89 - 72 - 278, h: 449.28 })).toBe(100);
    const pdf = planPdf(planInput({ fixtures: planFixtures(3) }));
    expect(texts(pdf)).toEqual(expect.arrayContaining(["Scale 1:100", "A4, printed at actual size", "Fixtures \\(3\\)", "Generic stage \\267 14 March 2026"]));
    expect(pdf).toContain("/MediaBox [0 0 841.89 595.28]");
  });

  it("names a changed space with its size", () => {
    const pdf = planPdf(planInput({ space: { ...genericStage, widthM: 20 } }));
    expect(texts(pdf).find((t) => t.startsWith("Generic stage"))).toMatch(/^Generic stage, 20 × 12 m|^Generic stage, 20 \\327 12 m/);
  });

  it.each([
    [LETTER, 42],
    [A4, 40],
  ])("keeps up to the rows that fit beside the plan on one page", (paper, fit) => {
    expect(rowsBeside(paper)).toBe(fit);
    expect(pageCount(planPdf(planInput({ paper, fixtures: planFixtures(fit) })))).toBe(1);
    const over = planPdf(planInput({ paper, fixtures: planFixtures(fit + 1) }));
    expect(pageCount(over)).toBe(2);
    expect(texts(over)).toEqual(expect.arrayContaining(["Page 1 of 2", "Page 2 of 2", `Fixtures \\(${fit + 1}\\)`]));
  });

  it("moves 50 fixtures' table to pages of their own, each page numbered", () => {
    const pdf = planPdf(planInput({ paper: LETTER, fixtures: planFixtures(50) }));
    // A continuation page holds 46 rows on Letter.
    expect(pageCount(pdf)).toBe(3);
    expect(texts(pdf)).toEqual(expect.arrayContaining(["Page 1 of 3", "Page 3 of 3", "Light 50", "U1 \\267 393"]));
    expect(texts(pdf).filter((t) => t.startsWith("Fixtures"))).toEqual(["Fixtures \\(50\\)"]);
  });

  it("leaves hidden fixtures and hidden layers out", () => {
    const fixtures = planFixtures(2).map((f, i) => ({ ...f, hidden: i === 1 }));
    const shown = texts(planPdf(planInput({ fixtures })));
    expect(shown).toContain("Light 1");
    expect(shown).not.toContain("Light 2");
    const noLights = texts(planPdf(planInput({ fixtures, hidden: ["fixtures", "structure"] })));
    expect(noLights).not.toContain("Light 1");
    expect(noLights).not.toContain("DJ booth");
    expect(texts(planPdf(planInput()))).toContain("DJ booth");
  });
});

describe("the default file name", () => {
  it.each([
    ["Bar/Club: Main", "Bar-Club- Main floor plan.pdf"],
    ["  Gig  ", "Gig floor plan.pdf"],
    ["", "Show floor plan.pdf"],
    ['a<>"|?*b', "a-b floor plan.pdf"],
  ])("for %j is %j", (name, file) => {
    expect(planFileName(name)).toBe(file);
  });
});

describe("the stored plan settings", () => {
  it.each([
    [null, { labels: "both", hidden: [] }],
    ["not json", { labels: "both", hidden: [] }],
    ['{"labels":"address","hidden":["structure","fixtures"]}', { labels: "address", hidden: ["fixtures", "structure"] }],
    ['{"labels":"loud","hidden":["walls","furniture"]}', { labels: "both", hidden: ["furniture"] }],
    ["[1,2]", { labels: "both", hidden: [] }],
  ])("read %j as %j", (text, settings) => {
    expect(readPlanSettings(text)).toEqual(settings);
  });
});
