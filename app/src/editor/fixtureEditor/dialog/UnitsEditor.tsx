// The lights of a bar: a card per light with its name, place, facing and beam, and a
// button per kind of light that adds one.
import { translatable, translate } from "../../../base/i18n";
import type { FixtureProfile, Triple, Unit } from "../../../library/profile";
import { NumberField } from "../fields/NumberField";
import { FACINGS, facingLabel, facingOf } from "../bodyText";
import { newUnit, removeUnit, UNIT_KINDS, unitKindLabel } from "../units";

const POSITION_BOUNDS = [-20000, 20000] as const;
const AXES = [
  { label: translatable("Right"), axis: 0 },
  { label: translatable("Up"), axis: 1 },
  { label: translatable("Front"), axis: 2 },
] as const;

function UnitCard({ draft, unit, onDraft }: { draft: FixtureProfile; unit: Unit; onDraft(d: FixtureProfile): void }) {
  const units = draft.units ?? [];
  const set = (changes: Partial<Unit>): void => onDraft({ ...draft, units: units.map((u) => (u.id === unit.id ? { ...u, ...changes } : u)) });
  const facing = facingOf(unit.rotationDeg);
  return (
    <li className="unit-card">
      <input type="text" aria-label={translate("Name of {0}", { 0: unit.id })} value={unit.name} onChange={(event) => set({ name: event.target.value })} />
      <span className="muted">{translate(unitKindLabel(unit.kind))}</span>
      <button type="button" className="small" disabled={units.length <= 1} onClick={() => onDraft(removeUnit(draft, unit.id))}>
        {translate("Remove {0}", { 0: unit.name })}
      </button>
      <details>
        <summary>
          {translate("{0} mm · {1}", { 0: unit.positionMm[0], 1: facingLabel(unit.rotationDeg).toLowerCase() })}
        </summary>
        {AXES.map(({ label, axis }) => (
          <NumberField
            key={label}
            label={translate(label)}
            title={translate("From the middle of the bar")}
            value={unit.positionMm[axis]}
            min={POSITION_BOUNDS[0]}
            max={POSITION_BOUNDS[1]}
            unit="mm"
            strict
            onValue={(v) => set({ positionMm: unit.positionMm.map((p, i) => (i === axis ? v : p)) as Triple })}
          />
        ))}
        <label className="field">
          <span>{translate("Faces")}</span>
          <select
            value={facing?.id ?? ""}
            onChange={(event) => {
              const next = FACINGS.find((f) => f.id === event.target.value);
              if (!next) return;
              const { rotationDeg: _old, ...rest } = unit;
              onDraft({ ...draft, units: units.map((u) => (u.id === unit.id ? (next.rotationDeg ? { ...rest, rotationDeg: [...next.rotationDeg] as Triple } : rest) : u)) });
            }}
          >
            {!facing && <option value="">{translate("As copied")}</option>}
            {FACINGS.map((f) => (
              <option key={f.id} value={f.id}>
                {translate(f.label)}
              </option>
            ))}
          </select>
        </label>
        {unit.kind !== "flash" && (
          <NumberField
            label={translate("Beam angle")}
            value={unit.physical?.beamAngleDeg ?? 25}
            min={1}
            max={180}
            unit="°"
            strict
            onValue={(beamAngleDeg) => set({ physical: { ...unit.physical, beamAngleDeg } })}
          />
        )}
      </details>
    </li>
  );
}

export function UnitsEditor({ draft, problems, onDraft }: { draft: FixtureProfile; problems: readonly string[]; onDraft(d: FixtureProfile): void }) {
  return (
    <fieldset className="units-editor" data-target="units" tabIndex={-1}>
      <legend>{translate("Lights on the bar")}</legend>
      <ul>
        {(draft.units ?? []).map((unit) => (
          <UnitCard key={unit.id} draft={draft} unit={unit} onDraft={onDraft} />
        ))}
      </ul>
      {problems.map((p) => (
        <p key={p} className="error">
          {p}
        </p>
      ))}
      <div className="actions">
        {UNIT_KINDS.map((k) => (
          <button key={k.kind} type="button" className="small" onClick={() => onDraft({ ...draft, units: [...(draft.units ?? []), newUnit(draft, k.kind)] })}>
            {translate("Add {0}", { 0: translate(k.label) })}
          </button>
        ))}
      </div>
    </fieldset>
  );
}
