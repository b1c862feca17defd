// The plan's PDFs read back by a standard reader (poppler's command-line tools).
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { planFixtures, planInput } from "./planFixtures";
import { planPdf } from "./planPdf";

const folder = mkdtempSync(join(tmpdir(), "lumvik-plan-"));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const longName = "The very long name of a fixture that runs well past its column's width";
const shows = [
  { title: "an empty show", name: "Empty", fixtures: [] as ReturnType<typeof planFixtures> },
  { title: "50 fixtures", name: "Fifty", fixtures: planFixtures(50) },
  { title: "long and accented names", name: "Ça Brûle — Ünïcode & (Friends)", fixtures: planFixtures(4, (i) => [longName, "Café (1)", "Façade wash", "Niño €"][i]) },
];

// Text extraction may break a long cell or a label over lines; compare without white space.
const squeeze = (text: string) => text.replace(/\s+/g, "");

describe("the plan's PDF read back with poppler", () => {
  it.each(shows)("reads $title back: texts, fonts and pages", ({ name, fixtures }) => {
    const path = join(folder, `${squeeze(name).replace(/[^A-Za-z]/g, "")}.pdf`);
    writeFileSync(path, planPdf(planInput({ showName: name, fixtures })), "latin1");

    const text = execFileSync("pdftotext", ["-layout", path, "-"], { encoding: "utf8" });
    const flat = squeeze(text);
    expect(text).toContain(name);
    expect(text).toMatch(/Scale 1:\d+/);
    expect(text).toContain(`Fixtures (${fixtures.length})`);
    for (const f of fixtures) {
      // A long name is cut with "…" in the table and on the plan.
      expect(flat).toContain(squeeze(f.name === longName ? f.name.slice(0, 12) : f.name));
      expect(text).toContain(`U${f.universe + 1} · ${f.address}`);
    }

    const fonts = execFileSync("pdffonts", [path], { encoding: "utf8" }).split("\n").slice(2).filter(Boolean);
    expect(fonts.map((line) => line.split(/\s+/).slice(0, 5))).toEqual([
      ["Helvetica", "Type", "1", "WinAnsi", "no"],
      ["Helvetica-Bold", "Type", "1", "WinAnsi", "no"],
    ]);

    const render = spawnSync("pdftoppm", ["-r", "30", "-png", path, join(folder, "page")], { encoding: "utf8" });
    expect(render.status).toBe(0);
    expect(render.stderr).toBe("");
    const pages = Number(/\/Count (\d+)/.exec(planPdf(planInput({ showName: name, fixtures })))?.[1]);
    expect(readdirSync(folder).filter((f) => f.startsWith("page")).length).toBeGreaterThanOrEqual(pages);
    for (const f of readdirSync(folder)) if (f.startsWith("page")) rmSync(join(folder, f));
  }, 60_000);
});
