// Taking an imported fixture (a file or a GDTF Share download) into the user's fixtures:
// compared with the copy the user already has, saved when new, offered as a replacement
// when it differs, left alone when it is the same.
import { translate } from "../../../base/i18n";
import { canonicalJson, compareFixtureImport, type ImportResult } from "./fixtureFile";
import type { FixtureProfile } from "../../profile";
import { validateProfile } from "../../validate";
import { errorText } from "../../../base/errorText";

/** The user's fixtures as the import needs them. */
export interface UserFixtureStore {
  userCopy(id: string): FixtureProfile | undefined;
  /** Saves and reloads the user's fixtures; throws when the native side refuses. */
  save(def: FixtureProfile): Promise<void>;
}

export interface ImportOutcome {
  /** The fixture to show under "My Fixtures", and whether it is new. */
  show?: { id: string; isNew: boolean };
  note?: { text: string; error: boolean };
  /** A replacement the user is asked about. */
  offer?: { text: string; def: FixtureProfile };
}

const nameOf = (def: FixtureProfile) => `${def.manufacturer} ${def.model}`;
const revisionOf = (def: FixtureProfile | undefined) => (typeof def?.user?.revision === "number" ? def.user.revision : 0);

/** Saves after checking; the outcome's note when refused or thrown, else null. */
export async function saveChecked(def: FixtureProfile, store: UserFixtureStore): Promise<ImportOutcome["note"] | null> {
  const problems = validateProfile(def);
  if (problems.length > 0) return { text: translate("Couldn't import it: {0}.", { 0: problems.join("; ") }), error: true };
  try {
    await store.save(def);
    return null;
  } catch (error) {
    return { text: translate("Couldn't import it: {0}", { 0: errorText(error) }), error: true };
  }
}

// In a canonical key order: a source read back from the saved file lists its keys sorted.
const sourceKey = (def: FixtureProfile | undefined) => canonicalJson(def?.source ?? null);

export async function importIntoLibrary(result: ImportResult, store: UserFixtureStore): Promise<ImportOutcome> {
  if ("error" in result) return { note: { text: result.error, error: true } };
  const incoming = result.def;
  const mine = store.userCopy(incoming.id);
  const comparison = compareFixtureImport(incoming, mine, result.converted === true);
  switch (comparison.kind) {
    case "new": {
      const refused = await saveChecked(incoming, store);
      return refused ? { note: refused } : { show: { id: incoming.id, isNew: true } };
    }
    case "same":
      if (mine && sourceKey(mine) !== sourceKey(incoming)) {
        // Only where it came from differs: remembered quietly, a failure changes nothing.
        try {
          await store.save({ ...mine, source: incoming.source });
        } catch {
          /* kept as it was */
        }
      }
      return {
        show: { id: incoming.id, isNew: false },
        note: { text: translate("You already have this version of {0}.", { 0: nameOf(incoming) }), error: false },
      };
    case "changed":
      return {
        offer: {
          text: translate("You have another version of {0}. Replace yours with this one?", { 0: nameOf(incoming) }),
          def: { ...incoming, user: { ...(incoming.user ?? { updated: "" }), revision: revisionOf(mine) + 1 } } as FixtureProfile,
        },
      };
    case "newer":
      return {
        offer: {
          text: translate("You have an earlier edit of {0} (edit {1}); the file has edit {2}. Replace yours?", {
            0: nameOf(incoming),
            1: comparison.have,
            2: comparison.incoming,
          }),
          def: incoming,
        },
      };
    case "older":
      return {
        offer: {
          text: translate("Your {0} is a later edit (edit {1}) than the file's (edit {2}). Replace yours anyway?", {
            0: nameOf(incoming),
            1: comparison.have,
            2: comparison.incoming,
          }),
          def: incoming,
        },
      };
  }
}

/** The user chose "Replace": the offered fixture takes the place of theirs. */
export async function replaceInLibrary(def: FixtureProfile, store: UserFixtureStore): Promise<ImportOutcome> {
  const refused = await saveChecked(def, store);
  return refused ? { note: refused } : { show: { id: def.id, isNew: false } };
}

export interface UserFixtures extends UserFixtureStore {
  remove(id: string): Promise<void>;
}
