// An age as relative time in the interface language: now, minutes, hours or days ago.
import { currentLanguage, type Language } from "../i18n";

export function formatRelativeAge(seconds: number, language: Language = currentLanguage()): string {
  const format = new Intl.RelativeTimeFormat(language, { numeric: "auto" });
  const age = Math.max(0, seconds);
  if (age < 60) return format.format(0, "second");
  if (age < 3600) return format.format(-Math.floor(age / 60), "minute");
  if (age < 86_400) return format.format(-Math.floor(age / 3600), "hour");
  return format.format(-Math.floor(age / 86_400), "day");
}
