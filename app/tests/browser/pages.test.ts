import { describe, expect, it } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import {
  collectPageErrors,
  installShellDouble,
  screenshot,
  statusFixture,
  type DoubleReply,
  type ShellDouble,
} from "./support";
import { useChromium } from "./support/useChromium";

// The three pages in Chromium with the shell double: start-up marks, theme, font, language,
// appearance and error capture.

const chromium = useChromium();

// Each page's root, and the element whose text shows the page's language (the editor's
// connection capsule reads "Starting…" until a status arrives).
const pages = [
  { file: "index.html", root: ".app", text: "Starting…", german: "Wird gestartet…", background: "rgb(14, 19, 28)", textAt: ".conn-capsule" },
  { file: "mini.html", root: "main", text: "Open lumvik", german: "lumvik öffnen", background: "rgb(14, 19, 28)", textAt: ".mini-controls button:last-child" },
  // The settings window names itself in its label: its sections wait for the status.
  { file: "settings.html", root: "main", text: "Settings", german: "Einstellungen", background: "rgb(20, 29, 45)", textAt: "main", label: true },
] as const;
const shownText = (page: Page, at: string, label = false) => (label ? page.getAttribute(at, "aria-label") : page.textContent(at));
const rootOf = (file: string) => pages.find((p) => p.file === file)!.root;

async function open(
  context: BrowserContext,
  file: string,
  replies: Record<string, DoubleReply> = {},
): Promise<{ page: Page; double: ShellDouble; errors: string[] }> {
  const page = await context.newPage();
  const errors = collectPageErrors(page);
  const double = await installShellDouble(page, {
    replies: {
      get_appearance: { value: { reduceTransparency: false, macos: null } },
      list_user_fixtures: { value: { fixtures: [], broken: [] } },
      report_ui_error: { value: true },
      subscribe_dmx: { value: null },
      ...replies,
    },
  });
  await page.goto(chromium.server.url + file);
  await page.waitForSelector(`#root ${rootOf(file)}`);
  return { page, double, errors };
}

const rootMarks = (page: Page) =>
  page.evaluate((): Record<string, string | undefined> => {
    const root = document.documentElement;
    const marks: Record<string, string | undefined> = { ...root.dataset };
    return { ...marks, lang: root.lang, zoom: root.style.getPropertyValue("--ui-zoom") };
  });

describe.each(pages)("$file", (entry) => {
  const { file, root, text, german, background, textAt } = entry;
  const label = "label" in entry && entry.label;
  it("starts with its marks, theme and Inter, and follows the language set in another window", async () => {
    const context = await chromium.browser.newContext({ locale: "en-US", viewport: { width: 1200, height: 760 } });
    const { page, double, errors } = await open(context, file);

    await expect.poll(() => rootMarks(page)).toMatchObject({ platform: "other", glass: "tinted", lang: "en", zoom: "1" });
    const marks = await rootMarks(page);
    expect(marks).not.toHaveProperty("menuBar");
    expect(marks).not.toHaveProperty("titlebar");
    expect(marks).not.toHaveProperty("settings");
    expect(marks.window).toBe(file === "settings.html" ? "settings" : undefined);
    expect(await shownText(page, textAt, label)).toBe(text);
    expect(await double.callsOf("get_appearance")).toHaveLength(1);
    expect(await double.listenerCount("lumvik://appearance")).toBe(1);

    const look = await page.evaluate(async (root) => {
      await document.fonts.ready;
      const main = getComputedStyle(document.querySelector(root)!);
      return {
        background: getComputedStyle(document.documentElement).backgroundColor,
        color: main.color,
        fontFamily: main.fontFamily,
        fontSize: main.fontSize,
        interLoaded: document.fonts.check('13px "Inter Variable"'),
      };
    }, root);
    expect(look).toMatchObject({ background, color: "rgb(185, 210, 234)", fontSize: "13px", interLoaded: true });
    expect(look.fontFamily).toContain("Inter Variable");
    expect(chromium.server.requests.some((path) => /inter-latin-wght-normal.*\.woff2$/.test(path))).toBe(true);

    await screenshot(page, `page-${file.replace(".html", "")}`);

    // The settings window changes the language; this window follows through the storage event.
    const other = await context.newPage();
    await other.goto(chromium.server.url + "settings.html");
    await other.evaluate(() => localStorage.setItem("lumvik-language", "de"));
    await expect.poll(() => shownText(page, textAt, label)).toBe(german);
    expect(await page.evaluate(() => document.documentElement.lang)).toBe("de");
    // Clearing local storage is a storage event without a key: back to the system language.
    await other.evaluate(() => localStorage.clear());
    await expect.poll(() => shownText(page, textAt, label)).toBe(text);

    expect(errors).toEqual([]);
    await context.close();
  });
});

describe("every page", () => {
  it("shows the editor's active show from the status, and follows newer status events only", async () => {
    const context = await chromium.browser.newContext();
    const shows = [{ id: "a", name: "Warehouse" }, { id: "b", name: "Rooftop" }];
    const { page, double } = await open(context, "index.html", {
      get_status: { value: statusFixture({ shows, activeShow: "a", showsRev: 4 }) },
    });
    const shown = () => page.textContent(".show-button .show-name");
    await expect.poll(shown).toBe("Warehouse");
    await expect.poll(() => double.listenerCount("lumvik://status")).toBe(1);
    await double.emit("lumvik://status", statusFixture({ shows, activeShow: "b", showsRev: 3 }));
    await page.waitForTimeout(100);
    expect(await shown()).toBe("Warehouse");
    await double.emit("lumvik://status", statusFixture({ shows, activeShow: "b", showsRev: 5 }));
    await expect.poll(shown).toBe("Rooftop");
    await context.close();
  });

  it("shows the browser's language when none is chosen", async () => {
    const context = await chromium.browser.newContext({ locale: "pt-PT" });
    const { page } = await open(context, "settings.html");
    expect(await page.getAttribute("main", "aria-label")).toBe("Configurações");
    expect(await page.evaluate(() => document.documentElement.lang)).toBe("pt-BR");
    await context.close();
  });

  it("turns the panels opaque as soon as reduce transparency is reported, and back", async () => {
    const context = await chromium.browser.newContext();
    const { page, double } = await open(context, "index.html");
    await expect.poll(() => double.listenerCount("lumvik://appearance")).toBe(1);
    const glass = () =>
      page.evaluate(() => ({
        mark: document.documentElement.dataset.glass,
        macos: document.documentElement.dataset.macos ?? null,
        alpha: Number(getComputedStyle(document.documentElement).getPropertyValue("--glass-alpha")),
      }));
    await double.emit("lumvik://appearance", { reduceTransparency: true, macos: 26 });
    expect(await glass()).toEqual({ mark: "solid", macos: "26", alpha: 1 });
    await double.emit("lumvik://appearance", { reduceTransparency: false, macos: null });
    expect(await glass()).toEqual({ mark: "tinted", macos: null, alpha: 0.72 });
    await context.close();
  });

  it("zooms with Ctrl and the plus and minus keys, and shares the zoom with other windows", async () => {
    const context = await chromium.browser.newContext();
    const { page } = await open(context, "index.html");
    const other = (await open(context, "mini.html")).page;
    const zoomOf = (p: Page) =>
      p.evaluate(() => [document.documentElement.style.getPropertyValue("--ui-zoom"), document.documentElement.dataset.zoomed ?? null]);
    await page.keyboard.press("Control+Equal");
    await page.keyboard.press("Control+Equal");
    expect(await zoomOf(page)).toEqual(["1.25", "true"]);
    await expect.poll(() => zoomOf(other)).toEqual(["1.25", "true"]);
    await page.keyboard.press("Control+Minus");
    await page.keyboard.press("Control+Minus");
    await page.keyboard.press("Control+Minus");
    expect(await zoomOf(page)).toEqual(["0.9", null]);
    await page.keyboard.press("Control+Digit0");
    expect(await zoomOf(page)).toEqual(["1", null]);
    await context.close();
  });

  it("reports script errors and rejections once per message, with their stacks", async () => {
    const context = await chromium.browser.newContext();
    const { page, double } = await open(context, "mini.html");
    await page.evaluate(() => {
      for (let i = 0; i < 3; i++) setTimeout(() => { throw new Error("Beam lost its colour"); });
      void Promise.reject("plain reason");
      void Promise.reject(new TypeError("bad frame"));
    });
    const reports = await double.waitForCall("report_ui_error", 3);
    await page.waitForTimeout(300);
    const all = await double.callsOf("report_ui_error");
    expect(all).toHaveLength(3);
    const byMessage = Object.fromEntries(reports.map((r) => [r.message, r]));
    expect(byMessage["Beam lost its colour"].stack).toContain("Beam lost its colour");
    expect(byMessage["plain reason"]).toEqual({ message: "plain reason", stack: "" });
    expect(byMessage["bad frame"].stack).toContain("TypeError");
    for (const report of all) expect(report).not.toHaveProperty("componentStack");
    await context.close();
  });

  it("keeps the web view's context menu only in text fields", async () => {
    const context = await chromium.browser.newContext();
    const { page } = await open(context, "index.html");
    const prevented = await page.evaluate(() => {
      const input = document.createElement("input");
      document.body.append(input);
      const fire = (target: Element) => {
        const event = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
        target.dispatchEvent(event);
        return event.defaultPrevented;
      };
      return { input: fire(input), main: fire(document.querySelector("#root > *")!) };
    });
    expect(prevented).toEqual({ input: false, main: true });
    await context.close();
  });
});
