import { afterEach, describe, expect, it, vi } from "vitest";
import { mkdtempSync, mkdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fillPlaceholders, translateIn, catalogues } from "./translate";
import { resolveLanguage } from "./languages";
import { checkCatalogues } from "../../../../tools/i18n/check-catalogues.mjs";

describe("translate", () => {
  it.each<[string, Parameters<typeof translateIn>, string]>([
    ["a catalogued text", ["de", "Reload"], "Neu laden"],
    ["a text the catalogue lacks, filled in", ["fr", "Added {0} fixtures.", { 0: 3 }], "Added 3 fixtures."],
    ["English loses the context", ["en", "group\u0004Verified"], "Verified"],
    ["an untranslated context key loses it too", ["it", "group\u0004Unlisted"], "Unlisted"],
    ["a name params lacks stays as written", ["en", "Removed {0}. Undo with {keys}.", { 0: "Spot 1" }], "Removed Spot 1. Undo with {keys}."],
    ["a null value becomes empty", ["en", "[{0}]", { 0: null }], "[]"],
    ["named placeholders", ["en", "{day}.{month}.{year}", { day: 1, month: 2, year: 2026 }], "1.2.2026"],
    ["an absent text", ["de", undefined], ""],
  ])("%s", (_, args, expected) => {
    expect(translateIn(...args)).toBe(expected);
  });

  it("leaves braces that are no placeholder alone", () => {
    expect(fillPlaceholders("{a-b} {} {0}", { 0: "x" })).toBe("{a-b} {} x");
  });

  it("has the same keys in every catalogue", () => {
    const keys = Object.values(catalogues).map((catalogue) => Object.keys(catalogue).sort().join("\n"));
    expect(new Set(keys).size).toBe(1);
  });
});

describe("language resolution", () => {
  it.each<[string, readonly string[], string]>([
    ["Portuguese of Portugal", ["pt-PT"], "pt-BR"],
    ["British English", ["en-GB", "de"], "en"],
    ["Dutch first, German second", ["nl-NL", "de-DE"], "en"],
    ["Swiss German", ["de-CH"], "de"],
    ["upper-case tag", ["FR-ca"], "fr"],
    ["no preferred language", [], "en"],
  ])("%s", (_, languages, expected) => {
    expect(resolveLanguage("system", languages)).toBe(expected);
  });

  it("takes a chosen language over the browser's", () => {
    expect(resolveLanguage("it", ["de-DE"])).toBe("it");
  });
});

describe("the stored language preference", () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.resetModules();
  });

  it.each([
    ["es", "es"],
    ["pt", "system"],
    ["", "system"],
  ])("reads %j as %s", async (stored, preference) => {
    vi.stubGlobal("localStorage", { getItem: () => stored, setItem() {}, removeItem() {} });
    vi.resetModules();
    const { languagePreference } = await import("./language");
    expect(languagePreference()).toBe(preference);
  });

  it("keeps a chosen language in memory when storage refuses it", async () => {
    vi.stubGlobal("localStorage", {
      getItem: () => null,
      setItem: () => {
        throw new Error("quota");
      },
      removeItem() {},
    });
    vi.resetModules();
    const { setLanguage, currentLanguage } = await import("./language");
    setLanguage("de");
    expect(currentLanguage()).toBe("de");
  });
});

describe("the catalogue check", () => {
  it("finds no missing text in the pages", () => {
    expect(checkCatalogues()).toEqual([]);
  });

  it("lists texts a catalogue lacks and placeholders that differ", () => {
    const root = mkdtempSync(join(tmpdir(), "lumvik-i18n-"));
    mkdirSync(join(root, "src"));
    mkdirSync(join(root, "catalogues"));
    writeFileSync(
      join(root, "src", "a.tsx"),
      'const a = translate("Save");\nconst b = translate(\'It\\\'s {0}\', { 0: 1 });\nconst c = translatable(`Open`);\nconst d = translate(name);\n',
    );
    writeFileSync(join(root, "src", "a.test.ts"), 'translate("Only in a test")');
    writeFileSync(join(root, "catalogues", "de.json"), JSON.stringify({ Save: "Sichern", "It's {0}": "Es ist {1}" }));
    expect(checkCatalogues({ sourceDir: join(root, "src"), catalogueDir: join(root, "catalogues") })).toEqual([
      expect.stringContaining('de: missing "Open" ('),
      expect.stringContaining("has placeholders {{1}} instead of {{0}}"),
    ]);
  });

  it("lists texts that reach the screen in English whatever the language", () => {
    const root = mkdtempSync(join(tmpdir(), "lumvik-i18n-"));
    mkdirSync(join(root, "src"));
    mkdirSync(join(root, "catalogues"));
    writeFileSync(
      join(root, "src", "a.tsx"),
      [
        "const a = translate(`${count} fixtures`);",
        'const b = translate("Added " + name);',
        'const c = <p className="x">No fixtures yet.</p>;',
        'const d = <button title="Close the panel">{translate("Close")}</button>;',
        "const e = <h4>GDTF Share</h4>;",
        "const f = n > 2 && m < 3;",
      ].join("\n"),
    );
    writeFileSync(join(root, "catalogues", "de.json"), JSON.stringify({ Close: "Schließen", "Added ": "Hinzugefügt: " }));
    expect(checkCatalogues({ sourceDir: join(root, "src"), catalogueDir: join(root, "catalogues") })).toEqual([
      expect.stringMatching(/^put together inside translate\(\): translate\(`\$\{… \(.*a\.tsx:1\)$/),
      expect.stringMatching(/^put together inside translate\(\): translate\("Added " \+… \(.*a\.tsx:2\)$/),
      expect.stringMatching(/^written into the markup: "No fixtures yet\." \(.*a\.tsx:3\)$/),
      expect.stringMatching(/^written into the markup: "Close the panel" \(.*a\.tsx:4\)$/),
    ]);
  });
});
