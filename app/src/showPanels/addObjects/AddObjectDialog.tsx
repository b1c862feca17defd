// The Add Objects dialog: the catalogue by category (the presets under "Sets") or searched,
// the chosen entry with its turning preview, its properties and its quantity (or the
// preset's count and summary). Adding hands the chosen objects on to be placed.
import { useMemo, useRef, useState } from "react";
import { translate } from "../../base/i18n/translate";
import { useUnits } from "../../base/units/units";
import { catalogueEntries, type CatalogueEntry } from "../../show/layout/catalogueEntries";
import { objectKind, type ObjectCategory, type ParamSpec } from "../../show/objectKinds";
import { normaliseParams, paramLimits, type Params } from "../../show/layout/objectParams";
import { presetById, presetCount } from "../../show/layout/presets";
import { ChoiceField, NumberField } from "../inspector/fields";
import { offeredOptions } from "../inspector/ObjectInspector";
import { useFocusTrap } from "../../base/ui/focusTrap";
import { Sheet } from "../../base/ui/Sheet";
import { categoryCounts, groupByMaker, objectsToPlace, QUANTITY_LIMITS, searchEntries, type ObjectsToPlace } from "./objectCatalogue";
import { ObjectPreview } from "./ObjectPreview";
import "./addObjects.css";

export interface AddObjectDialogProps {
  onClose(): void;
  /** Places the chosen objects (the editor's placing takes the next stage click as their point). */
  /** Adds the request; `label` names what is placed (the chosen entry). */
  onPlace(objects: ObjectsToPlace, label: string): void;
}

function PropertyField({ kind, spec, params, onChange }: { kind: string; spec: ParamSpec; params: Params; onChange(value: string | number): void }) {
  const label = translate(spec.label);
  if (spec.type === "number") {
    const limits = paramLimits(kind, spec, params)!;
    return <NumberField label={label} kind={spec.step === 1 ? "whole" : "length"} value={params[spec.key] as number} min={limits.min} max={limits.max} step={spec.step} onCommit={onChange} />;
  }
  if (spec.type === "choice") return <ChoiceField label={label} value={String(params[spec.key])} options={offeredOptions(kind, spec, params)} onChange={onChange} />;
  return (
    <label className="field inspector-field">
      <span className="label">{label}</span>
      <input type="color" value={String(params[spec.key])} onChange={(event) => onChange(event.target.value)} />
    </label>
  );
}

export function AddObjectDialog({ onClose, onPlace }: AddObjectDialogProps) {
  const units = useUnits();
  const entries = useMemo(() => catalogueEntries(), []);
  const counts = useMemo(() => categoryCounts(entries), [entries]);
  const [search, setSearch] = useState("");
  const [category, setCategory] = useState<ObjectCategory>(counts.categories[0]?.id ?? "presets");
  const [chosen, setChosen] = useState<CatalogueEntry | null>(null);
  const [own, setOwn] = useState<Params>({});
  const [quantity, setQuantity] = useState(1);
  const [count, setCount] = useState<number | undefined>(undefined);
  const dialog = useRef<HTMLDivElement>(null);
  useFocusTrap(dialog);

  const searching = search.trim() !== "";
  const shown = searching ? searchEntries(entries, search) : entries.filter((e) => e.category === category);
  const preset = chosen?.preset ? presetById(chosen.preset) : undefined;
  const kind = chosen ? objectKind(chosen.kind) : undefined;
  const params = chosen ? normaliseParams(chosen.kind, { ...own, ...chosen.params }) : {};
  const free = kind && !preset ? kind.params.filter((spec) => !(spec.key in (chosen?.params ?? {}))) : [];
  const request: ObjectsToPlace | null = !chosen ? null : preset ? { preset: preset.id, count: presetCount(preset, count) } : { kind: chosen.kind, params, quantity };
  const previewKey = chosen ? JSON.stringify(preset ? [preset.id, presetCount(preset, count)] : [chosen.kind, params]) : "";
  // The preview shows one object, or the preset as it would be made, about the origin.
  const previewObjects = useMemo(
    () => (request ? objectsToPlace("preset" in request ? request : { ...request, quantity: 1 }, [], [0, 0]) : []),
    [previewKey],
  );

  const choose = (entry: CatalogueEntry) => {
    setChosen(entry);
    setOwn({});
    setQuantity(1);
    setCount(undefined);
  };

  const list = (items: readonly CatalogueEntry[]) =>
    groupByMaker(items).map((group) => (
      <div key={group.maker} className="add-objects-maker">
        <h5>{translate(group.maker)}</h5>
        <ul>
          {group.entries.map((e) => (
            <li key={e.id}>
              <button type="button" className="ghost small" data-entry={e.id} aria-pressed={chosen?.id === e.id} onClick={() => choose(e)} onDoubleClick={() => request && onPlace(request, e.label)}>
                {e.label}
              </button>
            </li>
          ))}
        </ul>
      </div>
    ));

  return (
    <Sheet label={translate("Add Objects")} onCancel={onClose} className="add-objects">
      <div ref={dialog} className="add-objects-frame">
        <header>
          <h3>{translate("Add Objects")}</h3>
          <input type="search" className="add-objects-search" placeholder={translate("Search objects")} aria-label={translate("Search objects")} value={search} onChange={(event) => setSearch(event.target.value)} />
        </header>
        <div className="add-objects-body">
          <nav className="add-objects-categories">
            <h4>{translate("Categories")}</h4>
            {counts.categories.map((c) => (
              <button key={c.id} type="button" className="ghost small" data-category={c.id} aria-pressed={!searching && category === c.id} onClick={() => (setSearch(""), setCategory(c.id))}>
                <span>{c.label}</span>
                <span className="count">{c.count}</span>
              </button>
            ))}
            {counts.sets && (
              <>
                <h4>{translate("Sets")}</h4>
                <button type="button" className="ghost small" data-category="presets" aria-pressed={!searching && category === "presets"} onClick={() => (setSearch(""), setCategory("presets"))}>
                  <span>{counts.sets.label}</span>
                  <span className="count">{counts.sets.count}</span>
                </button>
              </>
            )}
          </nav>
          <div className="add-objects-list">
            {searching && <h4>{translate("Results for “{0}”", { 0: search.trim() })}</h4>}
            {shown.length === 0 ? <p className="muted">{translate("No object matches.")}</p> : list(shown)}
          </div>
          <div className="add-objects-detail">
            {chosen ? (
              <>
                <ObjectPreview objects={previewObjects} />
                <h4>{chosen.label}</h4>
                <p className="muted">{chosen.description}</p>
                {free.map((spec) => (
                  <PropertyField key={spec.key} kind={chosen.kind} spec={spec} params={params} onChange={(value) => setOwn((held) => ({ ...held, [spec.key]: value }))} />
                ))}
                {preset ? (
                  <>
                    {preset.count && (
                      <NumberField
                        label={translate(preset.count.label)}
                        kind="whole"
                        value={presetCount(preset, count)}
                        min={preset.count.min}
                        max={preset.count.max}
                        step={1}
                        onCommit={setCount}
                      />
                    )}
                    <p className="muted preset-summary">{preset.summary(presetCount(preset, count), units)}</p>
                  </>
                ) : (
                  <NumberField label={translate("Quantity")} kind="whole" value={quantity} min={QUANTITY_LIMITS.min} max={QUANTITY_LIMITS.max} step={1} onCommit={setQuantity} />
                )}
              </>
            ) : (
              <p className="muted">{translate("Choose an object to see it here.")}</p>
            )}
          </div>
        </div>
        <footer className="actions right">
          <button type="button" onClick={onClose}>
            {translate("Cancel")}
          </button>
          <button type="button" className="primary" disabled={!request} onClick={() => request && chosen && onPlace(request, chosen.label)}>
            {translate("Add")}
          </button>
        </footer>
      </div>
    </Sheet>
  );
}