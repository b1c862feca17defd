// The show inspector's fixture helpers for a selected light: its housing (and giving it to
// every light of the fixture), the tester's panel while the light is under test, and the note
// for a user fixture the user's own fixtures no longer hold.
import { useState, type ReactNode } from "react";
import { translate } from "../../base/i18n";
import type { FixtureLibrary } from "../../library/library";
import type { FixtureProfile } from "../../library/profile";
import { fixtureLibrary } from "../../library/shared";
import { validateProfile } from "../../library/validate";
import { errorText } from "../../base/errorText";
import type { ShowDocument, ShowFixture } from "../../show/showDocument";
import { TesterPanel } from "../fixtureEditor/tester/TesterPanel";
import { isKnownCategory, isUserFixtureId } from "./dialogChoices";
import type { EditorStart, UserFixtures } from "./services";

export interface InspectorFixtureHelpersProps {
  light: ShowFixture;
  show: ShowDocument;
  commit(change: (show: ShowDocument) => ShowDocument): void;
  userFixtures: Pick<UserFixtures, "save">;
  onEditor?: (start: EditorStart) => void;
  /** The channel tester's panel, drawn while the light is under test. */
  testerPanel?: (light: ShowFixture) => ReactNode;
  library?: FixtureLibrary;
}

/** Gives every light of the fixture this housing, as one edit. */
export function housingForAll(show: ShowDocument, fixtureId: string, housing: string): ShowDocument {
  return { ...show, fixtures: show.fixtures.map((f) => (f.fixtureId === fixtureId ? { ...f, housing } : f)) };
}

const pageTesterPanel = (light: ShowFixture): ReactNode => <TesterPanel light={light} />;

export function InspectorFixtureHelpers({ light, show, commit, userFixtures, onEditor, testerPanel = pageTesterPanel, library = fixtureLibrary }: InspectorFixtureHelpersProps) {
  const [problem, setProblem] = useState<string | null>(null);
  const def = library.get(light.fixtureId);
  const housings = def?.housings ?? [];
  const current = light.housing ?? housings[0]?.id;
  const siblings = show.fixtures.filter((f) => f.fixtureId === light.fixtureId);
  const differ = siblings.some((f) => f.id !== light.id && (f.housing ?? housings[0]?.id) !== current);
  const housingLabel = housings.find((h) => h.id === current)?.label ?? "";

  const showCopy = show.customFixtures?.find((d) => d.id === light.fixtureId) as FixtureProfile | undefined;
  const userCopy = library.inLayer("user", light.fixtureId);
  const addToMine = async () => {
    if (!showCopy) return;
    const problems = validateProfile(showCopy);
    if (problems.length > 0) return setProblem(translate("Couldn't add it: {0}", { 0: problems.join("; ") }));
    try {
      await userFixtures.save(showCopy);
      setProblem(null);
    } catch (error) {
      setProblem(translate("Couldn't add it: {0}", { 0: errorText(error) }));
    }
  };

  return (
    <div className="fixture-helpers">
      {housings.length > 1 && (
        <div className="field-row">
          <label className="field">
            <span>{translate("Housing")}</span>
            <select
              value={current}
              onChange={(event) => {
                const housing = event.target.value;
                commit((doc) => ({ ...doc, fixtures: doc.fixtures.map((f) => (f.id === light.id ? { ...f, housing } : f)) }));
              }}
            >
              {housings.map((h) => (
                <option key={h.id} value={h.id}>
                  {translate(h.label)}
                </option>
              ))}
            </select>
          </label>
          {differ && current && (
            <button
              type="button"
              className="small"
              title={translate("Give every {0} a {1} housing", { 0: def?.model ?? "", 1: translate(housingLabel).toLowerCase() })}
              onClick={() => commit((doc) => housingForAll(doc, light.fixtureId, current))}
            >
              {translate("Use for All")} ({siblings.length})
            </button>
          )}
        </div>
      )}
      {testerPanel(light)}
      {isUserFixtureId(light.fixtureId) &&
        (showCopy && !userCopy ? (
          <div className="note-section">
            <p>{translate("This fixture isn't in your fixtures: the show keeps its own copy.")}</p>
            <button type="button" className="small" onClick={() => void addToMine()}>
              {translate("Add to My Fixtures")}
            </button>
            {problem && <p className="error">{problem}</p>}
          </div>
        ) : (
          userCopy &&
          isKnownCategory(userCopy.category) &&
          onEditor && (
            <button type="button" className="small" onClick={() => onEditor({ kind: "edit", def: userCopy })}>
              {translate("Edit Fixture")}
            </button>
          )
        ))}
    </div>
  );
}
