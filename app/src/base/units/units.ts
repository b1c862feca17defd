// Length units: lengths are stored in metres and only shown or typed in metric or imperial.
import { useSyncExternalStore } from "react";
import { onStoredChange, readStored, Subscribers, writeStored } from "../localStore";

export type Units = "metric" | "imperial";

const unitsKey = "lumvik-units";
const inch = 0.0254;
const foot = 0.3048;
const imperialRegions = new Set(["US", "LR", "MM"]);

let fallback: Units | undefined;
const subscribers = new Subscribers();

function browserLanguages(): readonly string[] {
  if (typeof navigator === "undefined") return [];
  if (navigator.languages && navigator.languages.length > 0) return navigator.languages;
  return navigator.language ? [navigator.language] : [];
}

// Each language's units, found once: every render of a length field reads the units, and a
// locale's likely region is a lookup in the locale data, not a cheap one.
const unitsOfLanguage = new Map<string, Units>();

function unitsOf(language: string): Units {
  try {
    const region = new Intl.Locale(language).maximize().region;
    return region !== undefined && imperialRegions.has(region) ? "imperial" : "metric";
  } catch {
    return "metric";
  }
}

/** Imperial where the first preferred language's most likely region is the US, Liberia or Myanmar. */
export function defaultUnits(languages: readonly string[]): Units {
  const first = languages[0];
  if (!first) return "metric";
  let units = unitsOfLanguage.get(first);
  if (units === undefined) {
    units = unitsOf(first);
    unitsOfLanguage.set(first, units);
  }
  return units;
}

export function currentUnits(): Units {
  if (fallback) return fallback;
  const stored = readStored(unitsKey);
  if (stored === "metric" || stored === "imperial") return stored;
  return defaultUnits(browserLanguages());
}

export function setUnits(units: Units): void {
  if (writeStored(unitsKey, units)) fallback = undefined;
  else fallback = units;
  subscribers.notify();
}

onStoredChange(unitsKey, () => subscribers.notify());

export function useUnits(): Units {
  return useSyncExternalStore(subscribers.subscribe, currentUnits);
}

/** value with exactly `decimals` decimals, then trailing zeros and a trailing point removed. */
export function trimNumber(value: number, decimals = 2): string {
  const text = value.toFixed(decimals).replace(/(\.\d*?)0+$/, "$1").replace(/\.$/, "");
  return text === "-0" ? "0" : text;
}

/** Feet and inches to the half inch (or the whole inch): 1 m reads 3' 3.5". */
export function formatFeetInches(metres: number, wholeInches = false): string {
  const inches = Math.abs(metres) / inch;
  const halves = wholeInches ? 2 * Math.round(inches) : Math.round(inches / 0.5);
  if (halves === 0) return '0"';
  const sign = metres < 0 ? "-" : "";
  const feet = Math.floor(halves / 24);
  const rest = (halves % 24) / 2;
  if (rest === 0) return `${sign}${feet}'`;
  if (feet === 0) return `${sign}${rest}"`;
  return `${sign}${feet}'${wholeInches ? "" : " "}${rest}"`;
}

export function formatLength(metres: number, units: Units, decimals = 2): string {
  return units === "imperial" ? formatFeetInches(metres) : `${trimNumber(metres, decimals)} m`;
}

/** Dimensions joined by " × ": whole inches in imperial; centimetres or metres in metric. */
export function formatSizes(list: readonly number[], units: Units): string {
  if (units === "imperial") return list.map((v) => formatFeetInches(v, true)).join(" × ");
  const centimetres = list.map((v) => Math.round(v * 100));
  if (centimetres.every((cm) => cm < 100)) return `${centimetres.join(" × ")} cm`;
  return `${list.map((v) => (v < 9.95 ? trimNumber(v, 1) : String(Math.round(v)))).join(" × ")} m`;
}

export function formatSize(metres: number, units: Units): string {
  return formatSizes([metres], units);
}

/** A floor position. */
export function formatPoint(x: number, z: number, units: Units, unit = "m"): string {
  if (units === "imperial") return `${formatFeetInches(x)}, ${formatFeetInches(z)}`;
  return `${x.toFixed(1)}, ${z.toFixed(1)} ${unit}`;
}

/** A room's dimensions: trimmed metres, or whole feet. */
export function formatRoomSize(list: readonly number[], units: Units): string {
  if (units === "imperial") return list.map((v) => `${Math.round(v / foot)}'`).join(" × ");
  return `${list.map((v) => trimNumber(v)).join(" × ")} m`;
}

const number = String.raw`(\d+(?:\.\d+)?|\.\d+)`;
const footMark = String.raw`(?:'|’|ft|feet|foot)`;
const inchMark = String.raw`(?:"|”|''|inches|inch|in)`;
const feetForm = new RegExp(String.raw`^${number}\s*${footMark}(?:\s*${number}(?:\s*${inchMark})?)?$`);
const inchForm = new RegExp(String.raw`^${number}\s*${inchMark}$`);
const metricForm = new RegExp(String.raw`^${number}\s*(mm|cm|m)$`);
const bareForm = new RegExp(String.raw`^${number}$`);
const metricFactor: Record<string, number> = { m: 1, cm: 0.01, mm: 0.001 };

/** A typed length in metres ("5'6", "5 ft 6 in", "66in", "1.2 m", "-2"), or null. */
export function parseLength(text: string, units: Units): number | null {
  let rest = text.trim().toLowerCase();
  if (rest === "") return null;
  let sign = 1;
  if (rest.startsWith("-") || rest.startsWith("\u2212")) {
    sign = -1;
    rest = rest.slice(1).trimStart();
  }
  let metres: number | null = null;
  let match: RegExpExecArray | null;
  if ((match = feetForm.exec(rest))) metres = Number(match[1]) * foot + (match[2] ? Number(match[2]) * inch : 0);
  else if ((match = inchForm.exec(rest))) metres = Number(match[1]) * inch;
  else if ((match = metricForm.exec(rest))) metres = Number(match[1]) * metricFactor[match[2]];
  else if ((match = bareForm.exec(rest))) metres = Number(match[1]) * (units === "imperial" ? foot : 1);
  if (metres === null) return null;
  const result = sign * metres;
  return Number.isFinite(result) ? result : null;
}

const clampTolerance = 0.012700001;

/** Clamps into [min, max]; null when the value lies outside by more than about half an inch. */
export function clampLength(metres: number, min: number, max: number): number | null {
  if (metres < min - clampTolerance || metres > max + clampTolerance) return null;
  return Math.min(max, Math.max(min, metres));
}

/** Arrow-key nudges: an inch and a foot, or 5 cm and 50 cm. */
export function nudgeSteps(units: Units): { small: number; large: number } {
  return units === "imperial" ? { small: inch, large: foot } : { small: 0.05, large: 0.5 };
}
