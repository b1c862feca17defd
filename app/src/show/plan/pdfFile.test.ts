import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { PageCanvas } from "./pageCanvas";
import { pdfFile } from "./pdfFile";
import { pdfNumber, pdfString } from "./pdfText";
import { cutText, textWidth } from "./fontMetrics";

// A two-page file drawing with every operator the canvas has.
function twoPages(): string {
  const a = new PageCanvas(200, 100);
  a.save();
  a.stroke(0.55, 0.6, [3, 2]);
  a.fill([1, 0.5, 0]);
  a.rect(10, 10, 50, 20);
  a.paint("both");
  a.polygon([[0, 0], [10, 0], [10, 10]]);
  a.paint("fill");
  a.circle(100, 50, 10);
  a.paint("stroke");
  a.restore();
  a.text(190, 90, "Café (1)", 7.5, true, "right");
  const b = new PageCanvas(200, 100);
  b.text(100, 20, "€ ✓", 9, false, "center");
  return pdfFile([a, b], "Plan \\ test", new Date(Date.UTC(2026, 0, 2, 3, 4, 5)));
}

describe("the PDF writer", () => {
  it("writes a two-page file byte for byte as the golden file", () => {
    const golden = readFileSync(new URL("./testdata/two-pages.pdf", import.meta.url), "latin1");
    expect(twoPages()).toBe(golden);
  });

  it("points every cross-reference entry at its object's line and startxref at the table", () => {
    const file = twoPages();
    const xref = file.indexOf("\nxref\n") + 1;
    expect(file.slice(file.indexOf("startxref\n") + 10).split("\n")[0]).toBe(String(xref));
    const entries = file.slice(xref).split("\n").slice(3, 12);
    expect(entries).toHaveLength(9);
    entries.forEach((entry, i) => {
      expect(entry).toMatch(/^\d{10} 00000 n $/);
      expect(file.slice(Number(entry.slice(0, 10))).startsWith(`${i + 1} 0 obj\n`)).toBe(true);
    });
    expect(file).toContain("trailer\n<< /Size 10 /Root 1 0 R /Info 5 0 R >>");
    expect(file.endsWith("%%EOF\n")).toBe(true);
  });

  it("counts each stream's length in the operator text alone", () => {
    for (const [, length, body] of twoPages().matchAll(/<< \/Length (\d+) >>\nstream\n([\s\S]*?)\nendstream/g)) expect(body.length).toBe(Number(length));
  });

  it("keeps the file ASCII", () => {
    expect(/^[\x00-\x7f]*$/.test(twoPages())).toBe(true);
  });
});

describe("text and numbers in the file", () => {
  it.each([
    ["Café (1)", "(Caf\\351 \\(1\\))"],
    ["€", "(\\200)"],
    ["back\\slash", "(back\\\\slash)"],
    ["a\tb\u0085c", "(a b c)"],
    ["Łódź ✓ 😀", "(?\\363d? ? ?)"],
    ["“Ÿes” – ok", "(\\223\\237es\\224 \\226 ok)"],
  ])("writes %j as %s", (text, literal) => {
    expect(pdfString(text)).toBe(literal);
  });

  it.each([
    [1, "1"],
    [1.5, "1.5"],
    [1.005, "1"],
    [2.499, "2.5"],
    [-0.001, "0"],
    [-0, "0"],
    [841.89, "841.89"],
    [-12.3456, "-12.35"],
    [100.1, "100.1"],
  ])("writes %d as %s", (value, text) => {
    expect(pdfNumber(value)).toBe(text);
  });
});

describe("text widths", () => {
  it("measures with the core fonts' widths, accented letters as their base letter", () => {
    expect(textWidth("Helvetica", 10)).toBeCloseTo(((722 + 556 + 222 + 500 + 556 + 278 + 556 + 222 + 500) * 10) / 1000);
    expect(textWidth("Bold", 10, true)).toBeCloseTo(((722 + 611 + 278 + 611) * 10) / 1000);
    expect(textWidth("é", 10)).toBe(textWidth("e", 10));
    expect(textWidth("Ж", 1)).toBeCloseTo(0.556);
    expect(textWidth("·–—…•€×", 1)).toBeCloseTo((278 + 556 + 1000 + 1000 + 350 + 556 + 584) / 1000);
  });

  it("cuts a text from its end with an ellipsis, dropping trailing blanks", () => {
    expect(cutText("Short", 100, 10)).toBe("Short");
    const cut = cutText("Front wash left", textWidth("Front …", 10) + 0.1, 10);
    expect(cut).toBe("Front…");
    expect(textWidth(cut, 10)).toBeLessThanOrEqual(textWidth("Front …", 10) + 0.1);
  });
});
