import { compileMode } from "../library/compile";
import { CATEGORY_LABELS } from "../library/ids";
import type { Category, FixtureProfile, Mode } from "../library/profile";
import type { CustomFixture, ShowDocument } from "./showDocument";

// Newer library definitions of the custom fixtures a show carries: taken silently when the
// show's lights read their channels exactly as before, else offered with what changed.

export interface FixtureUpdateOffer {
  definition: FixtureProfile;
  changes: string[];
  lights: number;
}

const asProfile = (def: CustomFixture): FixtureProfile => def as unknown as FixtureProfile;
const sourceRevision = (p: FixtureProfile): unknown => p.source?.revision;
const hasSourceRevision = (p: FixtureProfile) => sourceRevision(p) !== undefined && sourceRevision(p) !== null;

export function revisionKey(p: FixtureProfile): string {
  return hasSourceRevision(p) ? String(sourceRevision(p)) : String(p.user?.revision ?? 0);
}

function declinedKey(p: FixtureProfile): string | undefined {
  const declined = hasSourceRevision(p) ? p.source?.declined : p.user?.declinedRevision;
  return declined === undefined || declined === null ? undefined : String(declined);
}

function isNewer(latest: FixtureProfile, copy: FixtureProfile): boolean {
  if (hasSourceRevision(latest) || hasSourceRevision(copy)) return revisionKey(latest) !== revisionKey(copy);
  return (latest.user?.revision ?? 0) > (copy.user?.revision ?? 0);
}

const footprint = (mode: Mode, profile: FixtureProfile) => compileMode(mode, profile).footprint;
const layout = (mode: Mode) =>
  JSON.stringify((mode.blocks ?? []).map((b) => [b.part, b.unit ?? null, b.repeat ?? null, b.channels, b.cellStart ?? null]));

export function customFixtureUpdates(
  show: ShowDocument,
  latest: (id: string) => FixtureProfile | undefined,
): { silent: FixtureProfile[]; ask: FixtureUpdateOffer[] } {
  const silent: FixtureProfile[] = [];
  const ask: FixtureUpdateOffer[] = [];
  for (const own of show.customFixtures ?? []) {
    const copy = asProfile(own);
    const next = latest(copy.id);
    if (!next || next === copy || !isNewer(next, copy) || revisionKey(next) === declinedKey(copy)) continue;
    const users = show.fixtures.filter((f) => f.fixtureId === copy.id);
    const usedModes = [...new Set(users.map((f) => f.modeId))].sort();
    const changes: string[] = [];
    if (users.length > 0 && next.category !== copy.category) {
      const label = (CATEGORY_LABELS[next.category as Category] ?? next.category).toLowerCase();
      changes.push(`it is now ${/^[aeiou]/.test(label) ? "an" : "a"} ${label}`);
    }
    const strict = hasSourceRevision(next) || hasSourceRevision(copy);
    for (const id of usedModes) {
      const old = copy.modes?.find((m) => m.id === id);
      if (!old) continue;
      const now = next.modes?.find((m) => m.id === id);
      if (!now) {
        const successor = next.modes?.find((m) => m.id === next.retiredModes?.[id]);
        changes.push(successor ? `mode ${id} is now ${successor.name}` : `mode ${id} was removed`);
        continue;
      }
      const [before, after] = [footprint(old, copy), footprint(now, next)];
      if (before !== after) changes.push(`mode ${id} is now ${after} channels (was ${before})`);
      else if (strict && (old.name !== now.name || layout(old) !== layout(now))) {
        changes.push(old.name === now.name ? `mode ${id} reads its channels differently` : `mode ${id} is now ${now.name}`);
      }
    }
    if (changes.length === 0) silent.push(next);
    else ask.push({ definition: next, changes, lights: users.length });
  }
  return { silent, ask };
}

export function takeFixtureUpdate(show: ShowDocument, def: FixtureProfile): ShowDocument {
  const customFixtures = [...(show.customFixtures ?? []).filter((d) => d.id !== def.id), def as unknown as CustomFixture].sort((a, b) =>
    a.id.localeCompare(b.id),
  );
  const modeIds = new Set(def.modes.map((m) => m.id));
  const fixtures = show.fixtures.map((f) => {
    if (f.fixtureId !== def.id || modeIds.has(f.modeId)) return f;
    const retired = def.retiredModes?.[f.modeId];
    const modeId = retired && modeIds.has(retired) ? retired : def.modes[0]?.id ?? f.modeId;
    return { ...f, modeId };
  });
  return { ...show, customFixtures, fixtures };
}

export function declineFixtureUpdate(show: ShowDocument, def: FixtureProfile): ShowDocument {
  const key = revisionKey(def);
  const customFixtures = (show.customFixtures ?? []).map((own) => {
    if (own.id !== def.id) return own;
    const copy = asProfile(own);
    if (hasSourceRevision(copy)) return { ...own, source: { ...copy.source, declined: key } };
    const user = copy.user ?? { revision: 0, updated: "" };
    return { ...own, user: { ...user, revision: user.revision ?? 0, declinedRevision: Number(key) } };
  });
  return { ...show, customFixtures };
}
