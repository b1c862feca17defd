// Small text helpers shared by the fixture importers.

// Lower case; runs of anything but a–z and 0–9 become "-", trimmed of "-".
export function slug(text: string): string {
  return text
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "");
}

// Camel case from words: "Color Wheel" → "colorWheel".
export function channelName(key: string): string {
  const words = key.split(/[^A-Za-z0-9]+/).filter((w) => w.length > 0);
  return words
    .map((w, i) => (i === 0 ? w.toLowerCase() : w[0].toUpperCase() + w.slice(1).toLowerCase()))
    .join("");
}

// Whole-word search, case-insensitive.
export function hasWord(text: string, word: string): boolean {
  const escaped = word.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  return new RegExp(`(^|[^a-z0-9])${escaped}([^a-z0-9]|$)`, "i").test(text);
}

export function isHex(value: unknown): value is string {
  return typeof value === "string" && /^#[0-9a-fA-F]{6}$/.test(value);
}

// A speed text ("10Hz", "30rpm", "slow CW") or number in the unit asked for; undefined when it does not parse.
export function parseSpeed(value: unknown, unit: "Hz" | "rpm"): number | undefined {
  if (typeof value === "number") return Number.isFinite(value) ? value : undefined;
  if (typeof value !== "string") return undefined;
  const text = value.trim().replace(/\s*(ccw|cw)$/i, "");
  const match = /^(-?\d+(?:\.\d+)?)\s*([a-z%]*)$/i.exec(text);
  if (!match) return undefined;
  const number = Number(match[1]);
  const suffix = match[2].toLowerCase();
  if (unit === "Hz" && (suffix === "hz" || suffix === "")) return number;
  if (unit === "rpm" && (suffix === "rpm" || suffix === "")) return number;
  if (unit === "Hz" && suffix === "ms" && number > 0) return 1000 / number;
  return undefined;
}

// An angle text ("180deg") or number; undefined when it does not parse.
export function parseAngle(value: unknown): number | undefined {
  if (typeof value === "number") return Number.isFinite(value) ? value : undefined;
  if (typeof value !== "string") return undefined;
  const match = /^(-?\d+(?:\.\d+)?)\s*(deg)?$/i.exec(value.trim());
  return match ? Number(match[1]) : undefined;
}

export function saysCcw(value: unknown): boolean {
  return typeof value === "string" && /ccw/i.test(value);
}

// Natural order: "Pixel 2" before "Pixel 10".
export function naturalCompare(a: string, b: string): number {
  return a.localeCompare(b, "en", { numeric: true, sensitivity: "base" });
}

// The library maker names the manufacturer key stands for: "american-dj" → "American Dj".
export function keyToWords(key: string): string {
  return key.replace(/-([a-zA-Z])/g, (_, c: string) => " " + c.toUpperCase()).replace(/^[a-z]/, (c) => c.toUpperCase());
}
