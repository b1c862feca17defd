// Saving the editor's draft as a user fixture: finished for saving, checked as the store
// checks it, then handed to the store; what went wrong comes back as the footer's text.
import { translate } from "../../base/i18n";
import type { FixtureProfile } from "../../library/profile";
import { validateProfile } from "../../library/validate";
import { errorText } from "../../base/errorText";
import { finishForSaving } from "./copyAndSave";

export type SaveResult = { ok: true; profile: FixtureProfile } | { ok: false; error: string };

/** `saved` holds the stored versions of the fixture being edited; empty for a new one. */
export async function saveDraft(
  draft: FixtureProfile,
  saved: readonly FixtureProfile[],
  now: Date,
  store: (profile: FixtureProfile) => Promise<void>,
): Promise<SaveResult> {
  const profile = finishForSaving(draft, saved, now);
  const problems = validateProfile(profile);
  if (problems.length > 0) return { ok: false, error: translate("Couldn't save it: {0}", { 0: problems.join("; ") }) };
  try {
    await store(profile);
    return { ok: true, profile };
  } catch (error) {
    return { ok: false, error: translate("Couldn't save it: {0}", { 0: errorText(error) }) };
  }
}
