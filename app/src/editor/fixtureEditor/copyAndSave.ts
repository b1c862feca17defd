// A library fixture made into an editable draft, and a draft made into the user
// fixture that is saved: trimmed names, numbered modes, the next revision.
import { makeUserId } from "../../library/ids";
import type { FixtureProfile } from "../../library/profile";
import { pruneTables } from "./completeProfile";
import { autoModeName, modeChannelCount } from "./modeNames";

export const DRAFT_ID = "user/draft";
const GENERIC = "Generic";

/** A copy to edit: no checks, links or revisions of its source; a Generic template keeps one mode. */
export function copyForEditing(profile: FixtureProfile, modeId?: string): FixtureProfile {
  const {
    checks: _checks,
    soundswitch: _soundswitch,
    manual: _manual,
    estimates: _estimates,
    retiredModes: _retired,
    ...kept
  } = structuredClone(profile);
  const copy: FixtureProfile = { ...kept, id: DRAFT_ID, notes: "" };
  if (copy.source) {
    const { revision: _revision, declined: _declined, ...source } = copy.source;
    copy.source = source;
  }
  if (profile.manufacturer === GENERIC) {
    if (modeId !== undefined && copy.modes.some((m) => m.id === modeId)) copy.modes = copy.modes.filter((m) => m.id === modeId);
    copy.description = profile.model;
    copy.manufacturer = "";
    copy.model = "";
  } else {
    copy.model = `${profile.model} (my copy)`;
  }
  copy.user = { template: profile.id, revision: 0 } as FixtureProfile["user"];
  return copy;
}

function uniqueId(base: string, taken: Set<string>): string {
  let id = base;
  for (let n = 2; taken.has(id); n++) id = `${base}-${n}`;
  taken.add(id);
  return id;
}

/**
 * The profile to save. `saved` holds the stored versions of the fixture being edited
 * (its user and show copies); it is empty for a new fixture.
 */
export function finishForSaving(draft: FixtureProfile, saved: readonly FixtureProfile[], now: Date): FixtureProfile {
  const isNew = saved.length === 0;
  const manufacturer = draft.manufacturer.trim();
  const model = draft.model.trim();
  const revision = Math.max(0, ...saved.map((s) => s.user?.revision ?? 0)) + 1;
  const taken = new Set<string>();
  const modes = draft.modes.map((mode) => ({
    ...mode,
    id: isNew ? uniqueId(`${modeChannelCount(mode)}ch`, taken) : mode.id,
    name: mode.name.trim() === "" ? autoModeName(mode) : mode.name.trim(),
  }));
  const { declinedRevision: _declined, ...user } = draft.user ?? {};
  const out: FixtureProfile = {
    ...pruneTables(draft),
    id: isNew ? makeUserId(manufacturer, model) : draft.id,
    manufacturer,
    model,
    modes,
    user: { ...user, revision, updated: now.toISOString() },
  };
  if (typeof draft.description === "string") out.description = draft.description.trim();
  if (typeof draft.notes !== "string" || draft.notes.trim() === "") delete out.notes;
  return out;
}
