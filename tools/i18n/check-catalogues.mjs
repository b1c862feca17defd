#!/usr/bin/env node
// Lists every text the pages show that a translation catalogue lacks, and every translation
// whose placeholders differ from its English text. Texts are found as the literal first
// argument of `translate(…)` and `translatable(…)` in app/src. Also lists texts that would reach
// the screen in English whatever the language: a text put together inside `translate(…)` (no
// catalogue can hold it), and words written straight into a page's markup (between tags, or as
// a title, name or placeholder) that are not names. Exit status 1 when anything is listed.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const repoRoot = resolve(fileURLToPath(new URL("../..", import.meta.url)));
export const defaultSourceDir = join(repoRoot, "app", "src");
export const defaultCatalogueDir = join(repoRoot, "app", "src", "base", "i18n", "catalogues");

const call = /\b(?:translate|translatable)\(\s*(?:"((?:\\.|[^"\\])*)"|'((?:\\.|[^'\\])*)'|`((?:\\.|[^`\\$])*)`)/g;
const placeholder = /\{[A-Za-z0-9_]+\}/g;
// translate(`… ${x} …`) or translate("…" + x): the text is made when shown, never looked up.
const builtCall = /\b(?:translate|translatable)\(\s*(?:`(?:\\.|[^`\\])*\$\{|(?:"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*')\s*\+)/g;
// Words between tags, and texts given as an element's title, name or placeholder.
const markupText = />([^<>{}=;()]*[A-Za-z]{3,}[^<>{}=;()]*)<\//g;
const markupAttribute = /\s(?:title|aria-label|placeholder|alt)="([^"]*[A-Za-z]{3,}[^"]*)"/g;
// Names, which every language shows as they are.
export const untranslatedNames = new Set(["GDTF Share", "GDTF Share · Powered by GDTF", "SoundSwitch", "lumvik", "Esc", "Enter"]);

function sourceFiles(dir) {
  const files = [];
  for (const entry of readdirSync(dir)) {
    const path = join(dir, entry);
    if (statSync(path).isDirectory()) files.push(...sourceFiles(path));
    else if (/\.(ts|tsx)$/.test(entry) && !/\.test\.tsx?$/.test(entry)) files.push(path);
  }
  return files;
}

function unescape(raw, quote) {
  if (quote === '"') return JSON.parse(`"${raw}"`);
  // Single quotes and back-ticks: same escapes, the quote itself unescaped first.
  return JSON.parse(`"${raw.replace(/\\(['`])/g, "$1").replace(/"/g, '\\"')}"`);
}

/** Texts that reach the screen untranslated, with where they were found. */
export function findUntranslated(sourceDir = defaultSourceDir) {
  const found = [];
  for (const file of sourceFiles(sourceDir)) {
    const source = readFileSync(file, "utf8");
    const where = (index) => `${relative(repoRoot, file)}:${source.slice(0, index).split("\n").length}`;
    for (const match of source.matchAll(builtCall)) found.push(`put together inside translate(): ${match[0].trim()}… (${where(match.index)})`);
    if (!file.endsWith(".tsx")) continue;
    for (const pattern of [markupText, markupAttribute]) {
      for (const match of source.matchAll(pattern)) {
        const text = match[1].trim();
        if (!untranslatedNames.has(text)) found.push(`written into the markup: ${JSON.stringify(text)} (${where(match.index)})`);
      }
    }
  }
  return found;
}

/** Every literal text passed to translate/translatable, with where it was found. */
export function findTexts(sourceDir = defaultSourceDir) {
  const texts = new Map();
  for (const file of sourceFiles(sourceDir)) {
    const source = readFileSync(file, "utf8");
    for (const match of source.matchAll(call)) {
      const [raw, quote] = match[1] !== undefined ? [match[1], '"'] : match[2] !== undefined ? [match[2], "'"] : [match[3], "`"];
      const text = unescape(raw, quote);
      const line = source.slice(0, match.index).split("\n").length;
      if (!texts.has(text)) texts.set(text, `${relative(repoRoot, file)}:${line}`);
    }
  }
  return texts;
}

export function readCatalogues(catalogueDir = defaultCatalogueDir) {
  const catalogues = {};
  for (const entry of readdirSync(catalogueDir).sort()) {
    if (entry.endsWith(".json")) catalogues[entry.slice(0, -5)] = JSON.parse(readFileSync(join(catalogueDir, entry), "utf8"));
  }
  return catalogues;
}

const placeholders = (text) => [...text.matchAll(placeholder)].map((m) => m[0]).sort().join(" ");

/** The problems as lines of text; empty when every shown text is translated everywhere. */
export function checkCatalogues({ sourceDir = defaultSourceDir, catalogueDir = defaultCatalogueDir } = {}) {
  const problems = findUntranslated(sourceDir);
  const texts = findTexts(sourceDir);
  const catalogues = readCatalogues(catalogueDir);
  for (const [language, catalogue] of Object.entries(catalogues)) {
    for (const [text, where] of texts) {
      if (typeof catalogue[text] !== "string") problems.push(`${language}: missing ${JSON.stringify(text)} (${where})`);
    }
    for (const [text, translation] of Object.entries(catalogue)) {
      if (typeof translation !== "string") {
        problems.push(`${language}: ${JSON.stringify(text)} is not a text`);
      } else if (placeholders(text) !== placeholders(translation)) {
        problems.push(`${language}: ${JSON.stringify(text)} has placeholders {${placeholders(translation)}} instead of {${placeholders(text)}}`);
      } else if (translation.includes("\u0004")) {
        problems.push(`${language}: the translation of ${JSON.stringify(text)} carries a context`);
      }
    }
  }
  return problems;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const problems = checkCatalogues();
  for (const problem of problems) console.log(problem);
  if (problems.length > 0) {
    console.error(`${problems.length} translation problem(s).`);
    process.exit(1);
  }
  console.log(`Every shown text is translated (${findTexts().size} texts).`);
}
