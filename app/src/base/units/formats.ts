// The texts the editor shows for numbers: times, sizes, universes and dates.
import { currentLanguage, translatable, translate } from "../i18n";

const twoDigits = (n: number) => String(n).padStart(2, "0");

/** "m:ss", or "h:mm:ss" from one hour on; negative times read 0:00. */
export function formatElapsed(ms: number): string {
  const s = Math.max(0, Math.floor(ms / 1000));
  const hours = Math.floor(s / 3600);
  const minutes = Math.floor((s % 3600) / 60);
  const seconds = twoDigits(s % 60);
  return hours > 0 ? `${hours}:${twoDigits(minutes)}:${seconds}` : `${minutes}:${seconds}`;
}

/** Bytes, kilobytes or megabytes; the units are not translated. */
export function formatBytes(n: number): string {
  if (n < 1024) return `${n} B`;
  if (n < 1048576) return `${(n / 1024).toFixed(0)} KB`;
  return `${(n / 1048576).toFixed(1)} MB`;
}

export function formatAgo(ms: number | null | undefined): string {
  if (ms === null || ms === undefined) return translate("never");
  if (ms < 1500) return translate("just now");
  if (ms < 60000) return translate("{0} s ago", { 0: Math.round(ms / 1000) });
  return translate("{0} min ago", { 0: Math.round(ms / 60000) });
}

/** A time some seconds back, in the interface language ("now", "3 minutes ago"…). */
export function formatRelative(secondsAgo: number): string {
  const format = new Intl.RelativeTimeFormat(currentLanguage(), { numeric: "auto" });
  const n = Math.max(0, secondsAgo);
  if (n < 60) return format.format(0, "second");
  if (n < 3600) return format.format(-Math.floor(n / 60), "minute");
  if (n < 86400) return format.format(-Math.floor(n / 3600), "hour");
  return format.format(-Math.floor(n / 86400), "day");
}

/** A port address as users count universes: from 1. */
export function universeName(portAddress: number): string {
  return translate("Universe {0}", { 0: portAddress + 1 });
}

/** "Art-Net net:sub-net:universe"; not translated. */
export function artNetAddress(portAddress: number): string {
  return `Art-Net ${(portAddress >> 8) & 127}:${(portAddress >> 4) & 15}:${portAddress & 15}`;
}

/** "Show YYYY-MM-DD HH.MM" in local time; not translated. */
export function defaultRecordingName(moment: Date = new Date()): string {
  const date = `${moment.getFullYear()}-${twoDigits(moment.getMonth() + 1)}-${twoDigits(moment.getDate())}`;
  return `Show ${date} ${twoDigits(moment.getHours())}.${twoDigits(moment.getMinutes())}`;
}

export function formatCreated(text: string): string {
  const moment = new Date(text);
  if (Number.isNaN(moment.getTime())) return "";
  return new Intl.DateTimeFormat(currentLanguage(), { dateStyle: "medium", timeStyle: "short" }).format(moment);
}

/** "U1 · 17" or "U1 · 17–24". */
export function channelRangeName(portAddress: number, start: number, count: number): string {
  const channels = count > 1 ? `${start}–${start + count - 1}` : String(start);
  return `U${portAddress + 1} · ${channels}`;
}

/** Universes 1 to 16 to choose from, plus the given one when it lies beyond them. */
export function universeChoices(portAddress: number): number[] {
  const choices = Array.from({ length: 16 }, (_, i) => i);
  if (portAddress >= 16) choices.push(portAddress);
  return choices;
}

// The nouns that are counted, singular and plural (the plural, with an s, is its own key).
const nouns = {
  fixture: [translatable("fixture"), translatable("fixtures")],
  packet: [translatable("packet"), translatable("packets")],
  frame: [translatable("frame"), translatable("frames")],
} as const;

/** A count with its noun: "1 fixture", "3 fixtures". */
export function counted(n: number, noun: keyof typeof nouns): string {
  return `${n} ${translate(nouns[noun][n === 1 ? 0 : 1])}`;
}

/** A whole number with the interface language's digit grouping. */
export function formatCount(n: number): string {
  return new Intl.NumberFormat(currentLanguage()).format(n);
}
