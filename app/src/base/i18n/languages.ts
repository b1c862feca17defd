// The interface languages, in the order that matching a browser language walks them.
export const languageNames = [
  { code: "de", name: "Deutsch" },
  { code: "en", name: "English" },
  { code: "es", name: "Español" },
  { code: "fr", name: "Français" },
  { code: "it", name: "Italiano" },
  { code: "pt-BR", name: "Português (Brasil)" },
] as const;

export type Language = (typeof languageNames)[number]["code"];
export type LanguagePreference = Language | "system";

export function isLanguage(value: unknown): value is Language {
  return languageNames.some((language) => language.code === value);
}

const primary = (tag: string) => tag.toLowerCase().split("-")[0];

/** The language a preference resolves to; for "system" only the first preferred browser language counts. */
export function resolveLanguage(preference: LanguagePreference, browserLanguages: readonly string[]): Language {
  if (preference !== "system") return preference;
  const first = browserLanguages[0];
  if (!first) return "en";
  const wanted = primary(first);
  return languageNames.find((language) => primary(language.code) === wanted)?.code ?? "en";
}
