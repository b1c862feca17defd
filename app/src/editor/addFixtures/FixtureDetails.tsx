// The right column of the library dialog: the chosen fixture, its own-fixture actions, its
// patch with the note under it, its other versions and its look.
import { useState } from "react";
import { translate } from "../../base/i18n";
import { CATEGORY_LABELS } from "../../library/ids";
import type { FixtureLibrary } from "../../library/library";
import type { Category, FixtureProfile } from "../../library/profile";
import { footprintsText } from "../library/channelTexts";
import { isVerified, sourceLabel, type SourceMarkKind } from "../library/fixtureSource";
import { HelpMark, SourceMark } from "../library/SourceMark";
import { isKnownCategory, isUserFixtureId } from "./dialogChoices";
import type { PatchPlan } from "./patchNote";
import type { EditorStart } from "./services";
import { LibraryPreview } from "../fixtureEditor/preview/LibraryPreview";

export interface PatchState {
  modeId: string | undefined;
  quantity: number;
  universe: number;
  sameAddress: boolean;
  housingId: string | undefined;
}

export interface FixtureDetailsProps {
  def: FixtureProfile;
  library: FixtureLibrary;
  patch: PatchState;
  plan: PatchPlan | null;
  onPatch(change: Partial<PatchState> & { typed?: number | null }): void;
  onChoose(id: string): void;
  onEditor?: (start: EditorStart) => void;
  onExport(def: FixtureProfile): void;
  onDelete(def: FixtureProfile): void;
}

const versionLibrary = (source: string): { name: string; mark?: SourceMarkKind } => {
  switch (source) {
    case "ofl":
      return { name: "Open Fixture Library", mark: "ofl" };
    case "qlcplus":
      return { name: "QLC+", mark: "qlcplus" };
    case "lumvik":
      return { name: "lumvik" };
    default:
      return { name: translate("My Fixtures"), mark: "user" };
  }
};

const clampInt = (text: string, low: number, high: number): number | null => {
  const n = Math.round(Number(text));
  return text.trim() === "" || !Number.isFinite(n) ? null : Math.min(high, Math.max(low, n));
};

/** A number box that keeps what is typed while the focus is in it; each readable entry counts at once. */
function NumberField(props: { label: string; value: number; min: number; max: number; onValue(value: number | null): void }) {
  const [text, setText] = useState<string | null>(null);
  return (
    <label className="field">
      <span>{props.label}</span>
      <input
        type="number"
        min={props.min}
        max={props.max}
        value={text ?? String(props.value)}
        onChange={(event) => {
          setText(event.target.value);
          props.onValue(clampInt(event.target.value, props.min, props.max));
        }}
        onBlur={() => setText(null)}
      />
    </label>
  );
}

/** The fixture as the fixture editor's preview draws it, in the housing chosen. */
function PreviewSlot({ def, housingId }: { def: FixtureProfile; housingId?: string }) {
  return (
    <div className="fixture-preview-slot" data-fixture={def.id} data-housing={housingId ?? ""} aria-hidden>
      <LibraryPreview def={def} housingId={housingId} />
    </div>
  );
}

export function FixtureDetails({ def, library, patch, plan, onPatch, onChoose, onEditor, onExport, onDelete }: FixtureDetailsProps) {
  const own = isUserFixtureId(def.id) && library.inLayer("user", def.id) !== undefined;
  const known = isKnownCategory(def.category);
  const versions = library.versions(def.id);
  const universes = Array.from({ length: 16 }, (_, i) => i);
  if (patch.universe > 15) universes.push(patch.universe);
  const housings = def.housings ?? [];

  return (
    <div className="fixture-details">
      <header>
        <h3>
          {def.manufacturer} {def.model}
        </h3>
        <p className="muted">{translate(CATEGORY_LABELS[def.category as Category] ?? def.category)}</p>
        {def.description && <p>{translate(def.description)}</p>}
        <SourceMark id={def.id} modeId={patch.modeId} />
      </header>
      <PreviewSlot def={def} housingId={patch.housingId} />
      <div className="actions">
        {own ? (
          <>
            {known && onEditor && (
              <button type="button" onClick={() => onEditor({ kind: "edit", def })}>
                {translate("Edit Fixture")}
              </button>
            )}
            <button type="button" title={translate("Save it as a file to send to another DJ")} onClick={() => onExport(def)}>
              {translate("Export…")}
            </button>
            <button type="button" onClick={() => onDelete(def)}>
              {translate("Delete…")}
            </button>
          </>
        ) : (
          known &&
          onEditor && (
            <button
              type="button"
              title={translate("Start a fixture of your own from this one, and change what differs on yours")}
              onClick={() => onEditor({ kind: "copy", from: def })}
            >
              {translate("Make a Copy to Edit")}
            </button>
          )
        )}
      </div>

      <fieldset className="patch">
        <legend>{translate("Patch")}</legend>
        <label className="field">
          <span>{translate("DMX mode")}</span>
          <select value={patch.modeId ?? ""} onChange={(event) => onPatch({ modeId: event.target.value, typed: null })}>
            {def.modes.map((mode) => (
              <option key={mode.id} value={mode.id}>
                {mode.name} · {translate("{0} ch", { 0: library.mode(def.id, mode.id)?.footprint ?? 0 })}
              </option>
            ))}
          </select>
        </label>
        <NumberField label={translate("Quantity")} value={patch.quantity} min={1} max={64} onValue={(n) => n !== null && onPatch({ quantity: n })} />
        <label className="field">
          <span>{translate("Universe")}</span>
          <select value={patch.universe} onChange={(event) => onPatch({ universe: Number(event.target.value) })}>
            {universes.map((u) => (
              <option key={u} value={u}>
                {u + 1}
              </option>
            ))}
          </select>
        </label>
        <NumberField label={translate("Start address")} value={plan?.start ?? 1} min={1} max={512} onValue={(n) => onPatch({ typed: n })} />
        {patch.quantity > 1 && (
          <label className="check">
            <input type="checkbox" checked={patch.sameAddress} onChange={(event) => onPatch({ sameAddress: event.target.checked })} />
            {translate("Same address for all (they do the same thing)")}
          </label>
        )}
        {plan && (
          <p className={`patch-note${plan.error ? " error" : ""}`} role={plan.error ? "alert" : undefined}>
            {plan.note}
            {plan.useNextFree !== null && (
              <>
                {" · "}
                <button type="button" className="link" onClick={() => onPatch({ typed: null })}>
                  {translate("Use next free ({0})", { 0: plan.useNextFree })}
                </button>
              </>
            )}
          </p>
        )}
      </fieldset>

      {versions.length > 1 && (
        <section className="other-versions">
          <h4>{translate("Other versions")}</h4>
          {versions
            .filter((v) => v.id !== def.id)
            .map((version) => {
              const { name, mark } = versionLibrary(version.source);
              const tip = mark
                ? sourceLabel(mark).tip
                : isVerified(library.get(version.id), undefined, library)
                  ? sourceLabel("verified").tip
                  : null;
              return (
                <div key={version.id} className="other-version">
                  <button type="button" title={version.modes.map((m) => m[0]).join("\n")} onClick={() => onChoose(version.id)}>
                    {name}
                  </button>
                  {tip && <HelpMark tip={tip} />}
                  <span className="muted">{translate("{0} ch", { 0: version.modes.map((m) => m[1]).join(", ") })}</span>
                </div>
              );
            })}
        </section>
      )}

      {housings.length > 1 && (
        <fieldset className="look">
          <legend>{translate("Look")}</legend>
          <label className="field">
            <span>{translate("Housing")}</span>
            <select value={patch.housingId ?? ""} onChange={(event) => onPatch({ housingId: event.target.value })}>
              {housings.map((h) => (
                <option key={h.id} value={h.id}>
                  {translate(h.label)}
                </option>
              ))}
            </select>
          </label>
        </fieldset>
      )}
      <p className="muted small-text">{footprintsText(def.modes.map((m) => [m.name, library.mode(def.id, m.id)?.footprint ?? 0] as const))}</p>
    </div>
  );
}
