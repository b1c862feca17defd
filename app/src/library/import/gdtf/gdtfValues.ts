// Value forms of GDTF descriptions: DMX values, offsets, physical ranges, xyY colours.

export function dmxByte(text: unknown): number {
  if (typeof text !== "string") return 0;
  const match = /^\s*(\d+)(?:\/(\d+))?\s*$/.exec(text);
  if (!match) return 0;
  const value = Number(match[1]);
  const bytes = match[2] !== undefined ? Number(match[2]) : value > 255 ? 2 : 1;
  if (!Number.isFinite(value) || bytes < 1 || bytes > 8) return 0;
  return Math.max(0, Math.min(255, Math.floor(value / 256 ** (bytes - 1))));
}

export function dmxOffset(text: string): number {
  const dotted = /^\s*(\d+)\.(\d+)\s*$/.exec(text);
  const value = dotted ? (Number(dotted[1]) - 1) * 512 + Number(dotted[2]) : /^\s*\d+\s*$/.test(text) ? Number(text) : NaN;
  return Number.isFinite(value) && value >= 1 ? value : 1;
}

export function physicalRange(from: unknown, to: unknown): [number, number] | undefined {
  if (from === undefined && to === undefined) return undefined;
  const a = from === undefined ? 0 : Number(from);
  const b = to === undefined ? 1 : Number(to);
  if (!Number.isFinite(a) || !Number.isFinite(b) || (a === 0 && b === 1)) return undefined;
  return [a, b];
}

const srgb = (linear: number) => (linear <= 0.0031308 ? 12.92 * linear : 1.055 * linear ** (1 / 2.4) - 0.055);

export function xyYToHex(text: unknown): string | undefined {
  if (typeof text !== "string") return undefined;
  const [x, y] = text.split(",").map((p) => Number(p.trim()));
  if (!Number.isFinite(x) || !Number.isFinite(y) || x < 0 || y <= 0 || x + y > 1) return undefined;
  const X = x / y;
  const Y = 1;
  const Z = (1 - x - y) / y;
  const rgb = [
    3.2406 * X - 1.5372 * Y - 0.4986 * Z,
    -0.9689 * X + 1.8758 * Y + 0.0415 * Z,
    0.0557 * X - 0.204 * Y + 1.057 * Z,
  ].map((v) => Math.max(0, v));
  const top = Math.max(...rgb);
  if (top === 0) return undefined;
  return "#" + rgb.map((v) => Math.round(Math.min(1, srgb(v / top)) * 255).toString(16).padStart(2, "0")).join("");
}

const round2 = (v: number) => Math.round(v * 100) / 100;

// A rotation speed in degrees per second as an rpm text with its direction.
export function rpmText(degreesPerSecond: number, ccw = degreesPerSecond < 0): string {
  return `${round2(Math.abs(degreesPerSecond) / 6)}rpm ${ccw ? "CCW" : "CW"}`;
}

export { round2 };
