// The inspector for several items: how many, the list of them (a click selects only that
// one), and Hidden and Locked for all of them, checked when all have it.
import { translate } from "../../base/i18n/translate";
import { landedOperations } from "../../show/editing/showOperations";
import { formatPoint, useUnits } from "../../base/units/units";
import { objectDisplayName } from "../../show/editing/planItems";
import type { ShowFixture, ShowObject } from "../../show/showDocument";
import { CheckField, Section } from "./fields";
import type { InspectorCommit } from "./inspectorEdits";
import { allHave, severalHeader } from "./inspectorMode";

export interface SeveralInspectorProps {
  fixtures: readonly ShowFixture[];
  objects: readonly ShowObject[];
  commit: InspectorCommit;
  select(id: string): void;
}

export function SeveralInspector({ fixtures, objects, commit, select }: SeveralInspectorProps) {
  const units = useUnits();
  const items = [...fixtures.map((f) => ({ id: f.id, name: f.name, position: f.position })), ...objects.map((o) => ({ id: o.id, name: objectDisplayName(o), position: o.position }))];
  const ids = items.map((item) => item.id);
  const all = [...fixtures, ...objects];
  const flag = (name: "hidden" | "locked") => {
    const on = allHave(all, name);
    return (checked: boolean) => on !== checked && commit((s) => landedOperations.setFlag(s, ids, name, checked));
  };
  return (
    <div className="inspector-mode several-inspector">
      <Section title={severalHeader(fixtures.length, objects.length)}>
        <ul className="inspector-items">
          {items.map((item) => (
            <li key={item.id}>
              <button type="button" className="ghost small" data-id={item.id} title={translate("Select only this one")} onClick={() => select(item.id)}>
                <span className="name">{item.name}</span>
                <span className="muted">{formatPoint(item.position[0], item.position[2], units)}</span>
              </button>
            </li>
          ))}
        </ul>
      </Section>
      <Section>
        <CheckField label={translate("Hidden")} checked={allHave(all, "hidden")} onChange={flag("hidden")} />
        <CheckField label={translate("Locked")} checked={allHave(all, "locked")} onChange={flag("locked")} />
      </Section>
    </div>
  );
}
