// The dialog footer's words: how many things stop the save, and what saving does to the
// lights of the show that use the fixture through the show's own copy.
import { translate } from "../../base/i18n";
import type { FixtureProfile } from "../../library/profile";
import { customFixtureUpdates } from "../../show/fixtureUpdates";
import type { CustomFixture, ShowDocument } from "../../show/showDocument";

export const thingsToFix = (count: number): string =>
  count === 1 ? translate("1 thing to fix") : translate("{0} things to fix", { 0: count });

/**
 * "2 fixtures in this show use it; mode 5ch is now 6 channels (was 5). Check their
 * addresses after saving." — or undefined when no light of the show uses the show's copy.
 */
export function showUseNote(show: ShowDocument, draft: FixtureProfile): string | undefined {
  const own = (show.customFixtures ?? []).find((f) => (f as unknown as FixtureProfile).id === draft.id);
  if (!own) return undefined;
  const lights = show.fixtures.filter((f) => f.fixtureId === draft.id).length;
  if (lights === 0) return undefined;
  // Compared as an update the show would be offered: the draft as the next revision, never declined.
  const copy = own as unknown as FixtureProfile;
  const { declinedRevision: _declined, ...copyUser } = copy.user ?? { revision: 0, updated: "" };
  const compared = { ...copy, user: copyUser } as unknown as CustomFixture;
  const next: FixtureProfile = { ...draft, user: { ...draft.user, revision: (copy.user?.revision ?? 0) + 1, updated: "" } };
  const { ask } = customFixtureUpdates({ ...show, customFixtures: [compared] }, (id) => (id === draft.id ? next : undefined));
  const uses = lights === 1 ? translate("1 fixture in this show uses it") : translate("{0} fixtures in this show use it", { 0: lights });
  const changes = ask[0]?.changes ?? [];
  return translate("{0}. Check their addresses after saving.", { 0: [uses, ...changes].join("; ") });
}
