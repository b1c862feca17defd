import { beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { installShellDouble, screenshot, type ShellDouble } from "./support";
import { testPagesDir, useChromium } from "./support/useChromium";
import { makePdf, makePng, tablePage, type PdfText } from "../support/testFiles";

// The "Import from Manual" dialog in Chromium: real PDFs read by pdf.js, pages drawn and sent
// as JPEGs through the shell double's read_manual.
const chromium = useChromium(testPagesDir);

const prose = (n: number): PdfText[] => [
  { x: 60, y: 780, text: `Chapter ${n}`, size: 14 },
  { x: 60, y: 750, text: "Read all of the safety notes before you connect the fixture to the mains." },
  { x: 60, y: 734, text: "The fixture is for indoor use with a dry, clean and cool place to stand." },
];

// Twelve pages of prose, the table on page 12 (channels 1 to 8) going on to page 13 (channel 9).
function manualPdf(): Buffer {
  const pages: PdfText[][] = [];
  for (let n = 1; n <= 11; n++) pages.push(prose(n));
  pages.push([
    { x: 60, y: 790, text: "DMX channel table", size: 14 },
    ...tablePage([
      ["Channel", "Function", "Value"],
      ["1", "Dimmer", "0-255"],
      ["2", "Red", "0-255"],
      ["3", "Green", "0-255"],
      ["4", "Blue", "0-255"],
      ["5", "White", "0-255"],
      ["6", "Strobe slow to fast", "10-255"],
      ["7", "Sound with the wheel", "0-255"],
      ["8", "Speed from fast to slow", "0-255"],
    ]),
  ]);
  pages.push(tablePage([["9", "Strobe closed", "0-10"], ["", "Strobe open", "11-255"], ["Cleaning and service"]]));
  pages.push(prose(14));
  return makePdf(pages);
}

const usableAnswer = {
  manufacturer: "Acme",
  fixture: {
    name: "Par 7",
    categories: ["Color Changer"],
    availableChannels: {
      Dimmer: { capability: { type: "Intensity" } },
      Red: { capability: { type: "ColorIntensity", color: "Red", helpWanted: "Red or amber?" } },
      Green: { capability: { type: "ColorIntensity", color: "Green" } },
      Blue: { capability: { type: "ColorIntensity", color: "Blue" } },
    },
    modes: [{ name: "4ch", channels: ["Dimmer", "Red", "Green", "Blue"] }],
  },
};

let page: Page;
let double: ShellDouble;
beforeEach(async () => {
  page = await chromium.browser.newPage({ viewport: { width: 1100, height: 900 } });
  // The answer takes a while, long enough to see the dialog reading even on a busy machine.
  double = await installShellDouble(page, { replies: { read_manual: { value: usableAnswer, delayMs: 3000 } } });
  await page.goto(`${chromium.server.url}tests/browser/pages/manual.html`);
  await page.getByRole("dialog", { name: "Import from Manual" }).waitFor();
});

const addFile = (name: string, mimeType: string, buffer: Buffer) =>
  page.locator(".manual-dialog input[type=file]").setInputFiles({ name, mimeType, buffer });
const captions = () => page.locator(".manual-page figcaption").allTextContents();

describe("Import from Manual", () => {
  it("sends the table spread over pages 12 and 13 as JPEG pages and opens the draft", async () => {
    await addFile("manual.pdf", "application/pdf", manualPdf());
    await page.waitForFunction(() => document.querySelectorAll(".manual-page").length === 2, null, { timeout: 30_000 });
    expect(await captions()).toEqual(["PDF page 12", "PDF page 13"]);
    await screenshot(page, "manual-dialog-pdf");

    await page.getByRole("button", { name: "Import", exact: true }).click();
    await page.getByText("Reading the manual…").waitFor();
    const [args] = await double.waitForCall("read_manual");
    const request = args!.request as { text: string; images: { mediaType: string; data: string }[]; language: string; hint: unknown };
    expect(request.images).toHaveLength(2);
    for (const image of request.images) {
      expect(image.mediaType).toBe("image/jpeg");
      expect(image.data.startsWith("/9j/")).toBe(true);
      expect(image.data.length).toBeLessThanOrEqual(2_000_000);
    }
    expect(request.text).toContain("PDF page 12:\nDMX channel table\nChannel | Function | Value\n1 | Dimmer | 0-255");
    expect(request.text).toContain("PDF page 13:\n9 | Strobe closed | 0-10");
    expect(request.language).toBe("en");
    expect(request.hint).toEqual({ kind: "par", channels: 7, manufacturer: "Acme" });

    await page.waitForFunction(() => (window.__drafts ?? []).length === 1);
    const draft = await page.evaluate(() => window.__drafts![0]!);
    expect(draft.def.id).toBe("user/draft");
    expect(draft.checks).toEqual([{ mode: 0, channel: 2, why: "Red or amber?" }]);
    expect(await page.getByRole("dialog").count()).toBe(0);
  });

  it("opens the page chooser when no page holds a table, and uses the ticked pages", async () => {
    await addFile("guide.pdf", "application/pdf", makePdf([prose(1), prose(2), prose(3)]));
    await page.getByText("lumvik found no DMX table in this PDF. Choose the pages that have it.").waitFor();
    await page.getByRole("group", { name: "Choose PDF Pages…" }).waitFor();
    await page.waitForFunction(() => document.querySelectorAll(".manual-thumb img").length === 3, null, { timeout: 30_000 });
    await page.getByLabel("PDF page 2").check();
    await page.getByRole("button", { name: "Use These Pages" }).click();
    await page.waitForFunction(() => document.querySelectorAll(".manual-page").length === 1, null, { timeout: 30_000 });
    expect(await captions()).toEqual(["PDF page 2"]);
  });

  it("makes room for a PDF only beside fewer than four photos", async () => {
    const photo = makePng(40, 30, (x, y) => [x * 6, y * 8, 128]);
    const photos = [1, 2, 3].map((n) => ({ name: `p${n}.png`, mimeType: "image/png", buffer: photo }));
    await page.locator(".manual-dialog input[type=file]").setInputFiles(photos);
    await page.waitForFunction(() => document.querySelectorAll(".manual-page").length === 3);
    await addFile("manual.pdf", "application/pdf", manualPdf());
    await page.waitForFunction(() => document.querySelectorAll(".manual-page").length === 4, null, { timeout: 30_000 });
    expect(await captions()).toEqual(["Photo 1", "Photo 2", "Photo 3", "PDF page 12"]);

    await page.getByRole("button", { name: "Remove" }).last().click();
    await addFile("p4.png", "image/png", photo);
    await page.waitForFunction(() => document.querySelectorAll(".manual-page").length === 4);
    await addFile("manual.pdf", "application/pdf", manualPdf());
    await page.getByText("Remove a page to add another.").waitFor();
    expect(await captions()).toEqual(["Photo 1", "Photo 2", "Photo 3", "Photo 4"]);
  });

  it("says when a PDF or a photo cannot be opened", async () => {
    await addFile("broken.pdf", "application/pdf", Buffer.from("%PDF-1.4\nthis is not a document\n"));
    await page.getByText("lumvik couldn't open this PDF.").waitFor({ timeout: 30_000 });
    await addFile("broken.png", "image/png", Buffer.from("not a picture at all"));
    await page.getByText("lumvik couldn't open that photo.").waitFor();
    expect(await page.locator(".manual-page").count()).toBe(0);
    expect(await page.getByRole("button", { name: "Import", exact: true }).isDisabled()).toBe(true);
  });

  it("keeps a large, detailed photo within 2,000,000 Base64 characters and 1568 px", async () => {
    const result = await page.evaluate(async () => {
      const canvas = document.createElement("canvas");
      canvas.width = 4000;
      canvas.height = 3000;
      const context = canvas.getContext("2d")!;
      const noise = context.createImageData(4000, 3000);
      let seed = 7;
      for (let i = 0; i < noise.data.length; i++) {
        seed = (seed * 1103515245 + 12345) >>> 0;
        noise.data[i] = i % 4 === 3 ? 255 : seed >>> 24;
      }
      context.putImageData(noise, 0, 0);
      const blob = await new Promise<Blob>((done) => canvas.toBlob((b) => done(b!), "image/png"));
      const jpeg = await window.__photoToJpeg!(blob);
      const image = new Image();
      image.src = `data:image/jpeg;base64,${jpeg}`;
      await image.decode();
      return { length: jpeg?.length ?? 0, width: image.naturalWidth, height: image.naturalHeight };
    });
    expect(result.length).toBeGreaterThan(0);
    expect(result.length).toBeLessThanOrEqual(2_000_000);
    expect([result.width, result.height]).toEqual([1568, 1176]);
  });
});
