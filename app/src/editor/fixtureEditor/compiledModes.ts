// A draft's modes compiled once per mode object: an edit that leaves a mode as it was (a name,
// another mode, a range's label) finds the compiled mode it had, so what hangs on it stays put.
import { compileMode, type CompiledMode } from "../../library/compile";
import type { FixtureProfile, Mode } from "../../library/profile";

/** The parts of a profile that compiling a mode reads (a bar's lights take the rest). */
const INPUTS = ["id", "manufacturer", "model", "category", "units", "housings", "shutter", "rotations", "wheels"] as const;

interface Compiled {
  inputs: unknown[];
  mode: CompiledMode | null;
}

const compiled = new WeakMap<Mode, Compiled>();

/** The mode compiled against the profile, or null when it cannot be. */
export function compiledModeOf(profile: FixtureProfile, mode: Mode): CompiledMode | null {
  const inputs = INPUTS.map((key) => profile[key]);
  const held = compiled.get(mode);
  if (held && held.inputs.every((value, i) => value === inputs[i])) return held.mode;
  let out: CompiledMode | null;
  try {
    out = compileMode(mode, profile);
  } catch {
    out = null;
  }
  compiled.set(mode, { inputs, mode: out });
  return out;
}
