// Reading what the user types into the inspector's number fields: lengths in the user's
// units (metres, or feet and inches), angles and plain numbers. While typing only a value
// inside the limits counts; when the field is left, a readable value is clamped into them.
// Anything unreadable (letters, a blank, broken feet and inches) counts as nothing.
import { formatLength, parseLength, trimNumber, type Units } from "../../base/units/units";

export type FieldKind = "length" | "angle" | "number" | "whole";

const plain = /^[-\u2212]?(\d+(?:\.\d*)?|\.\d+)\s*°?$/;

function readNumber(text: string, kind: FieldKind, units: Units): number | null {
  if (kind === "length") return parseLength(text, units);
  const match = plain.exec(text.trim());
  if (!match) return null;
  const value = Number(match[0].replace("\u2212", "-").replace("°", ""));
  if (!Number.isFinite(value)) return null;
  return kind === "whole" ? Math.round(value) : value;
}

/** The value of a typed text, or null: inside the limits while typing, clamped into them when final. */
export function readField(text: string, kind: FieldKind, units: Units, min: number, max: number, final: boolean): number | null {
  const value = readNumber(text, kind, units);
  if (value === null) return null;
  if (final) return Math.min(max, Math.max(min, value));
  return value >= min && value <= max ? value : null;
}

/** A stored value as the field shows it. */
export function fieldText(value: number, kind: FieldKind, units: Units): string {
  if (kind === "length") return formatLength(value, units);
  if (kind === "angle") return `${trimNumber(value, 1)}°`;
  return trimNumber(value, kind === "whole" ? 0 : 2);
}

/** A value moved by whole steps from where a drag began, within the limits. */
export function steppedValue(start: number, steps: number, step: number, min: number, max: number): number {
  const value = Math.round((start + steps * step) / step) * step;
  return Math.min(max, Math.max(min, Math.round(value * 10000) / 10000));
}
