// The import review: one row per light of the venue, with what lumvik matched, the inputs
// for what it could not tell, and each row's state.
import { translate, useLanguage } from "../../base/i18n";
import type { FixtureLibrary } from "../../library/library";
import type { ShowDocument } from "../../show/showDocument";
import { importNames, importOverlaps } from "../import/importFixtures";
import { footprintOf, ROW_STATE_LABELS, rowState, SUGGESTED_TIP, type ImportRow, type RowChange, type RowState } from "../import/importRows";

export interface ReviewStepProps {
  rows: readonly ImportRow[];
  show: ShowDocument;
  library: FixtureLibrary;
  onChange(index: number, change: RowChange): void;
  onPick(index: number): void;
}

const SETTLED: ReadonlySet<RowState> = new Set(["ready", "suggested", "already-here"]);

/** Included rows that still need the user: neither ready, suggested nor already in the show. */
export function rowsToChoose(rows: readonly ImportRow[], library: FixtureLibrary, show: ShowDocument): number {
  return rows.filter((r) => r.include && !SETTLED.has(rowState(r, library, show))).length;
}

/** A mode's name, followed by its channel count when the name does not say it. */
export function modeLabel(name: string, channels: number | null): string {
  if (channels === null || (name.match(/\d+/g) ?? ([] as string[])).includes(String(channels))) return name;
  return `${name} · ${translate("{0} ch", { 0: channels })}`;
}

const numberOrNull = (text: string): number | null => (text.trim() === "" ? null : Number(text));

function ModeCell({ row, library, name, onChange }: { row: ImportRow; library: FixtureLibrary; name: string; onChange(change: RowChange): void }) {
  const fixture = row.fixtureId ? library.get(row.fixtureId) : undefined;
  const label = (modeId: string, modeName: string) => modeLabel(modeName, footprintOf(library, row.fixtureId, modeId));
  if (!row.asks.mode) {
    const mode = fixture?.modes.find((m) => m.id === row.modeId);
    return <span>{mode ? label(mode.id, mode.name) : ""}</span>;
  }
  return (
    <select aria-label={translate("Mode for {0}", { 0: name })} value={row.modeId ?? ""} disabled={!fixture} onChange={(e) => onChange({ modeId: e.target.value === "" ? null : e.target.value })}>
      <option value="">{translate("Choose…")}</option>
      {fixture?.modes.map((m) => (
        <option key={m.id} value={m.id}>
          {label(m.id, m.name)}
        </option>
      ))}
    </select>
  );
}

function PatchCells({ row, onChange }: { row: ImportRow; onChange(change: RowChange): void }) {
  if (!row.asks.address) {
    return (
      <>
        <td>{row.universe ?? "?"}</td>
        <td>{row.address ?? "?"}</td>
      </>
    );
  }
  return (
    <>
      <td>
        <select aria-label={translate("Universe")} value={row.universe ?? ""} onChange={(e) => onChange({ universe: numberOrNull(e.target.value) })}>
          <option value="">?</option>
          <option value="1">1</option>
          <option value="2">2</option>
        </select>
      </td>
      <td>
        <input
          type="number"
          aria-label={translate("Address")}
          min={1}
          max={512}
          value={row.address ?? ""}
          onChange={(e) => onChange({ address: numberOrNull(e.target.value) })}
        />
      </td>
    </>
  );
}

export function ReviewStep({ rows, show, library, onChange, onPick }: ReviewStepProps) {
  useLanguage();
  const names = importNames(rows, library, show);
  const overlaps = importOverlaps(rows, library, show);
  return (
    <div className="review-table-box">
      <table className="review-table">
        <thead>
          <tr>
            <th />
            <th>{translate("Fixture")}</th>
            <th>{translate("Profile")}</th>
            <th>{translate("Mode")}</th>
            <th>{translate("Universe")}</th>
            <th>{translate("Address")}</th>
            <th />
          </tr>
        </thead>
        <tbody>
          {rows.map((row, i) => {
            const state = rowState(row, library, show);
            const shown = names[i] ?? row.light.name;
            const fixture = row.fixtureId ? library.get(row.fixtureId) : undefined;
            const overlap = overlaps.get(i);
            const attention = row.include && !SETTLED.has(state);
            return (
              <tr key={row.light.node} className={`${attention ? "attention" : ""}${row.include ? "" : " left-out"}`}>
                <td>
                  <input type="checkbox" aria-label={translate("Import {0}", { 0: shown })} checked={row.include} onChange={(e) => onChange(i, { include: e.target.checked })} />
                </td>
                <td>
                  <div title={shown !== row.light.name ? translate("In SoundSwitch: {0}", { 0: row.light.name }) : undefined}>{shown}</div>
                  <div className="muted small">{translate("SoundSwitch profile: {0}", { 0: row.profile ?? "?" })}</div>
                </td>
                <td>
                  <button type="button" className="profile-button" onClick={() => onPick(i)}>
                    {fixture ? `${fixture.manufacturer} ${fixture.model}` : translate("Choose a profile…")}
                  </button>
                </td>
                <td>
                  <ModeCell row={row} library={library} name={shown} onChange={(change) => onChange(i, change)} />
                </td>
                <PatchCells row={row} onChange={(change) => onChange(i, change)} />
                <td className={`row-state ${state}`}>
                  {overlap ? (
                    <span className="warn" title={overlap}>
                      {translate("Shares channels")}
                    </span>
                  ) : (
                    <span title={state === "suggested" ? translate(SUGGESTED_TIP) : undefined}>{translate(ROW_STATE_LABELS[state])}</span>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
