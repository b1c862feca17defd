// The light editor's fixtures: Select All or None, the SoundSwitch categories, the show's
// fixtures by model with a chip each (its colour dot, warning and remove button), and the line
// that says what is being edited.
import type { MouseEvent } from "react";
import { translate } from "../../base/i18n";
import { fixtureLibrary } from "../../library/shared";
import { byPlatform } from "../../base/bridge/platform";
import type { ShowFixture } from "../../show/showDocument";
import { namedColorOf } from "../../show/sceneLooks/colours";
import { LIGHT_CATEGORY_NAMES, categoryChoices, type LightCategories, type LightCategory } from "../../show/sceneRecords/lightCategories";
import type { Rgb, Scene } from "../../show/sceneRecords/records";
import { colorOnWheel, onlyColorWheel, swatchName } from "./cardFixtures";
import { chipName, editingWhat, fixtureGroups, pickAfterClick, type PickClick } from "./picks";
import type { HeadWarnings } from "./sceneSession";

export interface FixturePickerProps {
  scene: Scene;
  step: boolean;
  fixtures: readonly ShowFixture[];
  picked: readonly string[];
  onPick(ids: string[]): void;
  categories: LightCategories;
  warnings: HeadWarnings;
  /** Removes the fixture's light from the scene or step. */
  onRemove(fixtureId: string): void;
}

const clickOf = (event: MouseEvent): PickClick => ({ alt: event.altKey, shift: event.shiftKey, command: event.metaKey || event.ctrlKey });
const css = (c: Rgb) => `rgb(${c[0]}, ${c[1]}, ${c[2]})`;
const sameIds = (a: readonly string[], b: readonly string[]) => a.length === b.length && b.every((id) => a.includes(id));

export function modelName(fixtureId: string): string {
  return fixtureLibrary.get(fixtureId)?.model ?? fixtureId;
}

export function FixturePicker(props: FixturePickerProps) {
  const { scene, step, fixtures, picked } = props;
  const all = fixtures.map((f) => f.id);
  const inShow = new Set(all);
  const lightIds = scene.lights.map((l) => l.fixtureId).filter((id) => inShow.has(id));
  const groups = fixtureGroups(fixtures, modelName);
  const held = new Set(picked);
  const click = (targets: string[], event: MouseEvent) => props.onPick(pickAfterClick(picked, targets, { show: all, lights: lightIds }, clickOf(event)));
  const byFixture = new Map(scene.lights.map((l) => [l.fixtureId, l]));
  const choices = categoryChoices(props.categories, fixtures);
  const ofCategory = (c: LightCategory) => fixtures.filter((f) => (props.categories.get(f.id) ?? "default") === c).map((f) => f.id);
  const what = editingWhat(groups, picked, lightIds, step);

  const dot = (fixture: ShowFixture): { color: Rgb | null; word: string } => {
    const light = byFixture.get(fixture.id);
    if (!light) return { color: null, word: "" };
    if (light.intensity === 0) return { color: null, word: translate("Off") };
    if (!light.color) return { color: null, word: translate("Color at Thru") };
    const wheel = onlyColorWheel(fixtureLibrary, fixture);
    const slot = wheel && colorOnWheel(wheel, light.color);
    if (slot) return { color: slot.color, word: translate("{0} on its color wheel", { 0: swatchName(slot) }) };
    const named = namedColorOf(light.color);
    return { color: light.color, word: named ? translate(named.name) : "" };
  };

  return (
    <section className="editor-card fixtures-card">
      <header className="card-head">
        <h4 title={byPlatform(translate("Click adds or takes out, Option-click picks only that, or click them on the stage"), translate("Click adds or takes out, Alt-click picks only that, or click them on the stage"))}>
          {translate("Fixtures")}
        </h4>
        {fixtures.length > 1 &&
          (sameIds(picked, all) ? (
            <button type="button" className="small ghost" onClick={() => props.onPick([])}>
              {translate("Select None")}
            </button>
          ) : (
            <button
              type="button"
              className="small ghost"
              title={step ? translate("Every fixture of the show: a value you set adds the ones not in the step") : translate("Every fixture of the show: a value you set adds the ones not in the scene")}
              onClick={() => props.onPick(all)}
            >
              {translate("Select All")}
            </button>
          ))}
      </header>
      {choices && (
        <div className="category-row" role="group" aria-label={translate("Categories")}>
          <span className="muted">{translate("Categories")}</span>
          <button type="button" className="small" aria-pressed={sameIds(picked, all)} onClick={() => props.onPick(all)}>
            {translate("effect lights\u0004All")}
          </button>
          {choices.map((c) => (
            <button key={c} type="button" className="small" aria-pressed={picked.length > 0 && sameIds(picked, ofCategory(c))} onClick={() => props.onPick(ofCategory(c))}>
              {c === "default" ? translate("effect lights\u0004No category") : translate(LIGHT_CATEGORY_NAMES[c])}
            </button>
          ))}
        </div>
      )}
      {groups.map((group) => {
        const ids = group.fixtures.map((f) => f.id);
        const count = ids.filter((id) => held.has(id)).length;
        return (
          <div key={group.key} className="fixture-group">
            <button
              type="button"
              className="group-head"
              title={byPlatform(translate("Option-click picks only these"), translate("Alt-click picks only these"))}
              aria-pressed={count === ids.length ? "true" : count > 0 ? "mixed" : "false"}
              onClick={(event) => click(ids, event)}
            >
              <span className={["box", count === ids.length ? "on" : count > 0 ? "partly" : ""].join(" ")} aria-hidden="true" />
              <span className="group-name">{group.model}</span>
              <span className="muted">
                {count}/{ids.length}
              </span>
            </button>
            <div className="chips">
              {group.fixtures.map((fixture) => {
                const name = chipName(fixture.name, group.model);
                const light = byFixture.get(fixture.id);
                const { color, word } = dot(fixture);
                const warning = props.warnings.get(fixture.id);
                const title = light
                  ? word ? `${fixture.name} · ${word}` : fixture.name
                  : step ? translate("{0} · not in the step", { 0: fixture.name }) : translate("{0} · not in the scene", { 0: fixture.name });
                return (
                  <span key={fixture.id} className={["chip", held.has(fixture.id) && "picked", !light && "unlit"].filter(Boolean).join(" ")}>
                    <button type="button" className="chip-pick" aria-pressed={held.has(fixture.id)} data-fixture={fixture.id} title={title} onClick={(event) => click([fixture.id], event)}>
                      <span className="dot" style={color ? { background: css(color) } : undefined} />
                      {name}
                      {warning && (
                        <span
                          className="warn"
                          title={warning === "unreachable" ? translate("{0} can’t reach its point", { 0: fixture.name }) : translate("{0}’s movement runs past the end of its range", { 0: fixture.name })}
                        >
                          !
                        </span>
                      )}
                    </button>
                    {light && (
                      <button type="button" className="chip-remove" aria-label={translate("Remove {0}", { 0: fixture.name })} onClick={() => props.onRemove(fixture.id)}>
                        ×
                      </button>
                    )}
                  </span>
                );
              })}
            </div>
          </div>
        );
      })}
      <p className="editing-line">
        {what === null ? (
          <span className="muted">{translate("Select fixtures to edit them")}</span>
        ) : (
          <>
            {translate("Editing")} <strong>{what}</strong>
          </>
        )}
      </p>
    </section>
  );
}
