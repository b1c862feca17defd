import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

import { describe, expect, it } from "vitest";

import { programWindow, saveWindowLook, useProgram, xdotool } from "./support";

// Each language as a person switches to it in the settings while the editor is open: every text
// on screen (titles and names included, and texts put together from parts) is in that language,
// and the longest labels of the sidebar's tabs, the top bar and the toolbars fit their places,
// in the default window and at its smallest.

const LANGUAGES = ["de", "es", "fr", "it", "pt-BR"] as const;
const catalogueDir = fileURLToPath(new URL("../../src/base/i18n/catalogues/", import.meta.url));
const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

// Every text the editor shows: its text nodes and the names and titles of its elements, each
// split at the joins the pages put parts together with.
const SHOWN_TEXTS = `
  const texts = new Set();
  const visible = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
  const walker = document.createTreeWalker(document.querySelector(".app"), NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.parentElement && visible(node.parentElement)) texts.add(node.textContent);
  }
  for (const e of document.querySelectorAll(".app [title], .app [aria-label], .app [placeholder]")) {
    if (!visible(e) && !e.closest(".stage-tools")) continue;
    for (const name of ["title", "aria-label", "placeholder"]) if (e.getAttribute(name)) texts.add(e.getAttribute(name));
  }
  return [...texts];`;

// The labels that must fit: the element and the room it has (its own box or its bar's).
const CLIPPED = `
  const out = [];
  const labelled = document.querySelectorAll(".sidebar-tabs button, .scenes-kind button, .top-bar button, .top-bar select, .stage-tools button, .panel-top button, .guide-stepper li");
  for (const e of labelled) {
    if (e.getClientRects().length === 0) continue;
    const bar = e.closest(".sidebar-tabs, .scenes-kind, .top-bar, .stage-tools, .panel-top, .guide-stepper").getBoundingClientRect();
    const r = e.getBoundingClientRect();
    // The show's name gives way in a crowded bar (it ends in "…"); every other label must fit.
    const cut = !e.classList.contains("show-button") && (e.scrollWidth > e.clientWidth + 1 || [...e.querySelectorAll("span")].some((s) => s.scrollWidth > s.clientWidth + 1 && getComputedStyle(s).overflow !== "visible" && !s.classList.contains("scene-name") && !s.classList.contains("show-name")));
    const outside = r.left < bar.left - 1 || r.right > bar.right + 1 || r.right > innerWidth;
    if (cut || outside) out.push((e.textContent.trim() || e.getAttribute("aria-label")) + (cut ? " (cut)" : " (outside its bar)"));
  }
  return out;`;

function untranslated(shown: readonly string[], catalogue: Record<string, string>): string[] {
  // English texts whose translation differs, as they read on screen (the context dropped); a
  // text with placeholders as a pattern of its fixed parts.
  const english = new Set<string>();
  const patterns: RegExp[] = [];
  for (const [key, translation] of Object.entries(catalogue)) {
    const text = key.slice(key.indexOf("\u0004") + 1);
    if (translation === key || translation === text || !/[a-z]{3}/.test(text)) continue;
    if (/\{\w+\}/.test(text)) {
      const fixed = text.split(/\{\w+\}/);
      if (fixed.join("").replace(/[^a-z]/gi, "").length >= 6) patterns.push(new RegExp("^" + fixed.map((p) => p.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")).join(".+") + "$", "s"));
    } else english.add(text);
  }
  const found = new Set<string>();
  for (const text of shown) {
    const parts = [text, ...text.split(/\n| · |, |: /)].map((p) => p.trim()).filter(Boolean);
    for (const part of parts) {
      if (english.has(part) || patterns.some((p) => p.test(part))) found.add(part === text ? text : `${part} (in "${text}")`);
    }
  }
  return [...found];
}

describe("every language on the editor's screen", () => {
  const program = useProgram();

  const setLanguage = (language: string) =>
    program.session.execute(
      `localStorage.setItem("lumvik-language", arguments[0]);
       window.dispatchEvent(new StorageEvent("storage", { key: "lumvik-language" }));`,
      language,
    );

  it.each(LANGUAGES)("%s: nothing shown stays English, and the longest labels fit", async (language) => {
    const { session } = program;
    await session.waitFor(`return !!document.querySelector(".sidebar-tabs") && !!document.querySelector(".stage-tools");`, 60_000);
    const catalogue = JSON.parse(readFileSync(`${catalogueDir}${language}.json`, "utf8")) as Record<string, string>;
    await setLanguage(language);
    await session.waitFor(`return document.documentElement.lang === arguments[0];`, 10_000, language);
    await sleep(800);
    const window = programWindow();
    const problems: string[] = [];
    for (const [width, height] of [
      [1280, 720],
      [960, 620],
    ]) {
      xdotool("windowsize", window.id, String(width), String(height));
      await session.waitFor(`return Math.abs(innerWidth - arguments[0]) < 2;`, 15_000, width);
      for (const tab of ["lights", "scenes"]) {
        // Each of the sidebar's tabs shows its own head and list.
        await session.execute(`document.querySelectorAll(".sidebar-tabs button")[arguments[0]]?.click();`, tab === "lights" ? 0 : 2);
        await sleep(500);
        problems.push(...untranslated(await session.execute<string[]>(SHOWN_TEXTS), catalogue).map((t) => `English on screen: ${t}`));
        problems.push(...(await session.execute<string[]>(CLIPPED)).map((t) => `${width} × ${height}: ${t}`));
      }
      if (language === "de") saveWindowLook(`language-${language}-${width}x${height}`);
    }
    xdotool("windowsize", window.id, "1280", "720");
    await session.execute(`document.querySelectorAll(".sidebar-tabs button")[0]?.click();`);
    await setLanguage("en");
    expect([...new Set(problems)]).toEqual([]);
  });
});
