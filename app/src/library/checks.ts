// Runs a profile's decoder test vectors (`checks`): decodes the vector's DMX at its
// clock and compares the expected fields with the drawn state. Lists in `expect`
// give leading entries; numbers compare with a tolerance because they are written
// rounded to about five significant digits.
import { mapSlots, type AttributeState, type CompiledMode } from "./compile";
import { decodeFixture, headStrobeTable, ringStrobeTable, type DrawnState } from "./decoder";
import type { Check, FixtureProfile } from "./profile";
import { DEFAULT_STROBE_HZ, shutterState, strobeState } from "./shutter";

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);

/** Whether `actual` matches `expected`; every mismatch is named by its path. */
export function compareExpected(expected: unknown, actual: unknown, path: string, out: string[]): void {
  if (typeof expected === "number") {
    const tolerance = Math.max(1e-4, 1e-4 * Math.abs(expected));
    if (typeof actual !== "number" || !(Math.abs(actual - expected) <= tolerance))
      out.push(`${path}: expected ${expected}, got ${JSON.stringify(actual)}`);
    return;
  }
  if (Array.isArray(expected)) {
    if (!Array.isArray(actual) || actual.length < expected.length) {
      out.push(`${path}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
      return;
    }
    expected.forEach((e, i) => compareExpected(e, actual[i], `${path}[${i}]`, out));
    return;
  }
  if (isObject(expected)) {
    if (!isObject(actual)) {
      out.push(`${path}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
      return;
    }
    for (const [key, e] of Object.entries(expected)) compareExpected(e, actual[key], `${path}.${key}`, out);
    return;
  }
  if (expected !== actual) out.push(`${path}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
}

/** The drawn state plus the strobe/shutter states the checks may name. */
function observed(
  profile: FixtureProfile,
  compiled: CompiledMode,
  state: AttributeState,
  drawn: DrawnState,
): Record<string, unknown> {
  const def = compiled.def;
  const headTable = headStrobeTable(profile, compiled);
  const ringTable = ringStrobeTable(profile, compiled);
  const strobe = headTable
    ? shutterState(headTable, state.head.strobe)
    : strobeState(state.head.strobe, def.strobeOffMax, def.strobeHz ?? DEFAULT_STROBE_HZ);
  const ringStrobe = ringTable
    ? shutterState(ringTable, state.ring.strobe)
    : strobeState(state.ring.strobe, def.strobeOffMax, def.strobeHz ?? DEFAULT_STROBE_HZ);
  const seen: Record<string, unknown> = { ...drawn, strobe, ringStrobe };
  if (drawn.kind === "multi") {
    const units: Record<string, unknown> = {};
    compiled.units.forEach((u, i) => {
      units[u.unit.id] = observed(u.fixture, u.mode, state.units?.[i] ?? mapSlots(u.mode, null, 1), drawn.units[i]);
    });
    seen.units = units;
  }
  return seen;
}

/** The values of a check as a value list whose first entry is channel 1. */
export function checkValues(check: Check, footprint: number): number[] {
  const values = new Array<number>(Math.max(footprint, 1)).fill(0);
  for (const [channel, value] of Object.entries(check.dmx ?? {})) {
    const index = Number(channel) - 1;
    if (Number.isInteger(index) && index >= 0) {
      while (values.length <= index) values.push(0);
      values[index] = value;
    }
  }
  return values;
}

/** Mismatches of one check (empty when it passes); an unknown mode is one mismatch. */
export function runCheck(profile: FixtureProfile, compiled: CompiledMode | undefined, check: Check): string[] {
  if (!compiled) return [`mode ${check.mode}: no such mode`];
  const state = mapSlots(compiled, checkValues(check, compiled.footprint), 1);
  const drawn = decodeFixture(profile, compiled, state, check.atMs ?? 0, 1, 0);
  const out: string[] = [];
  compareExpected(check.expect, observed(profile, compiled, state, drawn), "expect", out);
  return out;
}
