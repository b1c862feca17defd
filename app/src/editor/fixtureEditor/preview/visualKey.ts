// What the preview's visual is built from. Texts the visual never draws (names, labels,
// notes) are left out, so an edit of one of them keeps the visual it has.
import type { CompiledMode } from "../../../library/compile";
import type { FixtureProfile } from "../../../library/profile";

const TEXT_KEYS = new Set([
  "name",
  "label",
  "manufacturer",
  "model",
  "description",
  "notes",
  "manual",
  "user",
  "source",
  "soundswitch",
  "qlcplus",
  "checks",
  "estimates",
  "retiredModes",
  "unverified",
]);

const withoutTexts = (key: string, value: unknown): unknown => (TEXT_KEYS.has(key) ? undefined : value);

/** Equal for two looks whose visuals are the same: the body, the lights and the active mode's channels. */
export function visualKey(profile: FixtureProfile, mode: CompiledMode): string {
  const { modes: _modes, ...body } = profile;
  return JSON.stringify([body, mode], withoutTexts);
}
