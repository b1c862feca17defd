import { describe, expect, it } from "vitest";
import { analysePage, detectLanguage, rowsOf, scoreRows, type AnalysedPage } from "./analysePage";
import { assembleText } from "./assembleText";
import { climbLadder, fittedSize, kMaxBase64 } from "./jpeg";
import { planRoom } from "./manualPages";
import { pickManualPages } from "./pickPages";

const item = (str: string, x: number, y: number, width = str.length * 5, height = 10) => ({
  str,
  transform: [height, 0, 0, height, x, y],
  width,
  height,
});

const page = (n: number, rows: string[], language: string | null = null): AnalysedPage => ({
  page: n,
  rows,
  score: scoreRows(rows),
  language,
});

const englishTable = [
  "DMX channel table",
  "Channel | Function | Value",
  "1 | Dimmer | 0-255",
  "2 | Red | 0-255",
  "3 | Green | 0-255",
  "4 | Blue | 0-255",
  "5 | White | 0-255",
  "6 | Strobe slow to fast | 10-255",
  "7 | Function of the wheel and sound | 0-255",
  "8 | Speed fast to slow | 0-255",
];

describe("reading a PDF page", () => {
  it("joins items into rows by height and marks wide gaps", () => {
    const rows = rowsOf([
      item("Strobe", 100, 700.3),
      item("1", 40, 700),
      item("0-255", 300, 699.8),
      item("slow", 134, 700), // 4 px after "Strobe" (ends at 130): a space
      item("er", 154, 700), // right after "slow" (ends at 154): nothing between
      item("   ", 500, 700),
      item("2", 40, 685),
      item("Dimmer", 100, 685, 30),
      { str: "no transform", transform: [1, 0] },
    ]);
    expect(rows).toEqual(["1 | Strobe slower | 0-255", "2 | Dimmer"]);
  });

  it("scores a DMX table and not two channel and two range rows", () => {
    expect(scoreRows(["1 | Dimmer | 0-255", "2 | Red", "Strobe 10-200", "Text"])).toBe(0);
    // 2×DMX, 0 "channel N" words, 8 channel rows, 8 ranges.
    expect(scoreRows(englishTable)).toBe(2 + 8 + 8);
    // A table of contents: dot leaders are no channel rows.
    expect(scoreRows(["1 Safety ........ 3", "2 Setup ........ 5", "3 DMX ........ 9"])).toBe(0);
    expect(analysePage(4, [item("1", 0, 10), item("Dimmer", 40, 10)])).toMatchObject({ page: 4, score: 0, language: null });
  });

  it("names a language only with three hits and a clear lead", () => {
    expect(detectLanguage(englishTable.join("\n"))).toBe("en");
    expect(detectLanguage("Kanal Funktion: Rot, Weiß und Rad, schnell bis langsam")).toBe("de");
    expect(detectLanguage("the and red rot und weiß")).toBe(null);
    expect(detectLanguage("Dimmer 0-255")).toBe(null);
  });
});

describe("picking a manual's pages", () => {
  it("follows a table from page 12 onto page 13 with page 12's score", () => {
    const pages = [
      page(1, ["Contents", "1 Safety ........ 3"]),
      page(12, englishTable, "en"),
      page(13, ["9 | Strobe closed | 0-10", "Strobe open | 11-255", "Maintenance"], null),
      page(14, ["Cleaning the lens", "Use a soft cloth"], "en"),
    ];
    expect(pages[2]!.score).toBeLessThan(8);
    expect(pickManualPages(pages, 4, "en")).toEqual([12, 13]);
    // Page 13 carries page 12's score: with room for one page, 12 wins by page order.
    expect(pickManualPages(pages, 1, "en")).toEqual([12]);
    // A table that starts again at channel 1 is not a continuation.
    const restart = [page(12, englishTable, "en"), page(13, ["1 | Pan | 0-255", "x"], null)];
    expect(pickManualPages(restart, 4, "en")).toEqual([12]);
  });

  it("prefers the interface language when the manual repeats its table", () => {
    const german = englishTable.slice(0, 9).map((row) => row.replace("Red", "Rot").replace("Function", "Funktion"));
    const pages = [page(3, englishTable, "en"), page(7, german, "de"), page(9, englishTable.slice(0, 4), "fr")];
    expect(pages[1]!.score).toBeGreaterThanOrEqual(0.75 * pages[0]!.score);
    expect(pickManualPages(pages, 4, "de")).toEqual([7]);
    expect(pickManualPages(pages, 4, "en")).toEqual([3]);
    expect(pickManualPages(pages, 4, "it")).toEqual([3]);
    expect(pickManualPages([page(2, ["nothing here"])], 4, "en")).toEqual([]);
  });
});

describe("the request's pages and text", () => {
  it("gives a PDF the places the photos leave", () => {
    expect(planRoom({ photos: 3, pdfPages: 0, reading: 0 }, 0, true)).toEqual({ photos: 0, pdfPages: 1, full: false });
    expect(planRoom({ photos: 4, pdfPages: 0, reading: 0 }, 0, true)).toEqual({ photos: 0, pdfPages: 0, full: true });
    expect(planRoom({ photos: 1, pdfPages: 2, reading: 1 }, 3, false)).toEqual({ photos: 0, pdfPages: 0, full: true });
    // A new PDF replaces the old one's pages.
    expect(planRoom({ photos: 1, pdfPages: 3, reading: 0 }, 1, true)).toEqual({ photos: 0, pdfPages: 3, full: true });
    expect(planRoom({ photos: 0, pdfPages: 0, reading: 1 }, 2, true)).toEqual({ photos: 2, pdfPages: 1, full: false });
  });

  it("cuts the PDF pages to what the user's text leaves", () => {
    const pdf = [
      { page: 12, rows: ["1 | Dimmer | 0-255", "2 | Red | 0-255"] },
      { page: 13, rows: ["3 | Green"] },
    ];
    expect(assembleText("  Par 64  ", pdf)).toBe("Par 64\n\nPDF page 12:\n1 | Dimmer | 0-255\n2 | Red | 0-255\n\nPDF page 13:\n3 | Green");
    expect(assembleText("", pdf.slice(1))).toBe("PDF page 13:\n3 | Green");
    const long = "x".repeat(29_990);
    const text = assembleText(long, pdf);
    expect(text).toBe(long + "\n\nPDF page");
    expect(text.length).toBe(30_000);
  });

  it("steps down the JPEG ladder until the Base64 fits", () => {
    const tried: string[] = [];
    const result = climbLadder((quality, scale) => {
      tried.push(`${quality}@${scale}`);
      return "A".repeat(scale === 0.5 ? kMaxBase64 : kMaxBase64 + 1);
    });
    expect(result?.length).toBe(kMaxBase64);
    expect(tried).toEqual(["0.85@1", "0.75@1", "0.65@1", "0.5@1", "0.35@1", "0.35@0.75", "0.35@0.5"]);
    expect(climbLadder(() => "A".repeat(kMaxBase64 + 1))).toBeNull();
    expect(fittedSize(4000, 3000)).toEqual([1568, 1176]);
    expect(fittedSize(800, 600)).toEqual([800, 600]);
    expect(fittedSize(10000, 1)).toEqual([1568, 1]);
  });
});
