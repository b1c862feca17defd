// Every text the pages show goes through `translate`: looked up by its English text (with an
// optional context before U+0004) in the current language's catalogue, then filled in.
import { currentLanguage } from "./language";
import type { Language } from "./languages";
import de from "./catalogues/de.json";
import es from "./catalogues/es.json";
import fr from "./catalogues/fr.json";
import it from "./catalogues/it.json";
import ptBR from "./catalogues/pt-BR.json";

export type Catalogue = Readonly<Record<string, string>>;
export const catalogues: Readonly<Record<Exclude<Language, "en">, Catalogue>> = { de, es, fr, it, "pt-BR": ptBR };

export type TranslateParams = Readonly<Record<string, unknown>>;

const placeholder = /\{([A-Za-z0-9_]+)\}/g;

/** Fills `{0}`, `{keys}`, …; a name params lacks stays as written, a null value becomes "". */
export function fillPlaceholders(text: string, params?: TranslateParams): string {
  if (!params) return text;
  return text.replace(placeholder, (whole, name: string) => {
    if (!Object.prototype.hasOwnProperty.call(params, name)) return whole;
    const value = params[name];
    return value === null || value === undefined ? "" : String(value);
  });
}

export function translateIn(language: Language, text: string | null | undefined, params?: TranslateParams): string {
  if (text === null || text === undefined) return "";
  const found = language === "en" ? text : (catalogues[language][text] ?? text);
  const context = found.indexOf("\u0004");
  return fillPlaceholders(context >= 0 ? found.slice(context + 1) : found, params);
}

export function translate(text: string | null | undefined, params?: TranslateParams): string {
  return translateIn(currentLanguage(), text, params);
}

/** Marks a text kept in a table for translation later (the catalogue check finds it). */
export function translatable<T extends string>(text: T): T {
  return text;
}
