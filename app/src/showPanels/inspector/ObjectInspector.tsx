// The inspector for one object: its name and kind, where it stands, its position, lift and
// turn, its flags, then its kind's parameters with their limits and options.
import { useId, useState } from "react";
import { translate } from "../../base/i18n/translate";
import { objectKind, type ParamSpec } from "../../show/objectKinds";
import { normaliseParams, paramLimits, paramOptions, type Params } from "../../show/layout/objectParams";
import { objectDisplayName } from "../../show/editing/planItems";
import type { ShowDocument, ShowObject } from "../../show/showDocument";
import { ArrayDialog } from "./ArrayDialog";
import { CheckField, ChoiceField, NumberField, Section, TextField } from "./fields";
import { objectCarriers, objectKey, placeObject, renameItem, setObjectFlag, setObjectParam, standObject, type InspectorCommit } from "./inspectorEdits";

const FLOOR = "";

/** The options a choice offers: a model outside the offered (Generic) ones only while it is the value. */
export function offeredOptions(kind: string, spec: ParamSpec, params: Params): { value: string; label: string }[] {
  const options = paramOptions(kind, spec, params).map((o) => ({ value: o.value, label: translate(o.label) }));
  if (spec.key !== "model") return options;
  return options.filter((o) => o.value.startsWith("generic/") || o.value === params.model);
}

function ParamField({ object, spec, params, commit }: { object: ShowObject; spec: ParamSpec; params: Params; commit: InspectorCommit }) {
  const colorId = useId();
  const label = translate(spec.label);
  const set = (value: string | number, gesture = false) => commit((s) => setObjectParam(s, object.id, spec.key, value), objectKey(object.id, spec.key), gesture);
  if (spec.type === "number") {
    const limits = paramLimits(object.kind, spec, params)!;
    return (
      <NumberField
        label={label}
        kind={spec.step === 1 ? "whole" : "length"}
        value={params[spec.key] as number}
        min={limits.min}
        max={limits.max}
        step={spec.step}
        onCommit={(v, gesture) => set(v, gesture)}
      />
    );
  }
  if (spec.type === "choice") {
    return <ChoiceField label={label} value={String(params[spec.key])} options={offeredOptions(object.kind, spec, params)} onChange={(v) => set(v)} />;
  }
  return (
    <div className="field inspector-field">
      <label htmlFor={colorId}>{label}</label>
      <input id={colorId} type="color" value={String(params[spec.key])} onChange={(event) => set(event.target.value)} />
    </div>
  );
}

export interface ObjectInspectorProps {
  object: ShowObject;
  show: ShowDocument;
  commit: InspectorCommit;
  select(id: string | null): void;
}

export function ObjectInspector({ object, show, commit, select }: ObjectInspectorProps) {
  const [arrayOpen, setArrayOpen] = useState(false);
  const id = object.id;
  const kind = objectKind(object.kind);
  const key = (field: string) => objectKey(id, field);
  const params = kind ? normaliseParams(object.kind, object.params) : {};
  const carriers = objectCarriers(show, object);
  const [x, y, z] = object.position;
  const carried = !!object.attach;

  return (
    <div className="inspector-mode object-inspector">
      <Section>
        <TextField label={translate("Name")} value={object.name ?? ""} placeholder={objectDisplayName(object)} onCommit={(name) => commit((s) => renameItem(s, id, name), key("name"))} />
        <p className="inspector-model muted">{kind ? translate(kind.label) : translate("Not in this version of lumvik: {0}", { 0: object.kind })}</p>
      </Section>
      <Section title={translate("Place")}>
        <ChoiceField
          label={translate("Standing on")}
          value={carried ? object.attach!.to : FLOOR}
          options={[{ value: FLOOR, label: translate("Floor") }, ...carriers.map((o) => ({ value: o.id, label: objectDisplayName(o) }))]}
          onChange={(to) => commit((s) => standObject(s, id, to === FLOOR ? null : to))}
        />
        <div className="inspector-row">
          <NumberField label="X" kind="length" value={x} min={-30} max={30} step={0.05} onCommit={(v, g) => commit((s) => placeObject(s, id, { x: v }), key("pos0"), g)} />
          <NumberField label="Z" kind="length" value={z} min={-30} max={30} step={0.05} onCommit={(v, g) => commit((s) => placeObject(s, id, { z: v }), key("pos2"), g)} />
        </div>
        <div className="inspector-row">
          {kind?.liftable && (
            <NumberField
              label={translate("Lift")}
              kind="length"
              value={y}
              min={0}
              max={10}
              step={0.05}
              disabled={carried}
              title={carried ? translate("It stands on the top of another object") : undefined}
              onCommit={(v, g) => commit((s) => placeObject(s, id, { lift: v }), key("pos1"), g)}
            />
          )}
          <NumberField label={translate("Turn")} kind="angle" value={object.rotation[1]} min={-360} max={360} step={5} onCommit={(v, g) => commit((s) => placeObject(s, id, { turn: v }), key("turn"), g)} />
        </div>
        <CheckField label={translate("Locked")} checked={object.locked === true} onChange={(on) => commit((s) => setObjectFlag(s, id, "locked", on))} />
        <CheckField label={translate("Hidden")} checked={object.hidden === true} onChange={(on) => commit((s) => setObjectFlag(s, id, "hidden", on))} />
      </Section>
      {kind && kind.params.length > 0 && (
        <Section title={translate("Properties")}>
          {kind.params.map((spec) => (
            <ParamField key={spec.key} object={object} spec={spec} params={params} commit={commit} />
          ))}
        </Section>
      )}
      {kind && (
        <Section>
          <button type="button" className="small" onClick={() => setArrayOpen(true)}>
            {translate("Make Array…")}
          </button>
        </Section>
      )}
      {arrayOpen && (
        <ArrayDialog
          object={object}
          onClose={() => setArrayOpen(false)}
          onMake={(change) => {
            commit(change);
            setArrayOpen(false);
            select(id);
          }}
        />
      )}
    </div>
  );
}
