import { translate } from "../../base/i18n";
import { SPREADS, type SpreadId } from "../../render/aiming/spreads";

// The bar over the stage while heads are pointed: which heads, how several spread around the
// point clicked, and the way out.

export interface PointBarProps {
  /** The chosen heads' names (a head without a name counts as one head). */
  heads: readonly (string | null)[];
  arrangement: SpreadId;
  label?: string;
  hint?: string;
  onArrangement?: (spread: SpreadId) => void;
  onDone?: () => void;
}

export function headsName(heads: readonly (string | null)[]): string {
  if (heads.length === 1) return heads[0] || translate("1 head");
  return translate("{0} heads", { 0: heads.length });
}

export function PointBar({ heads, arrangement, label, hint, onArrangement, onDone }: PointBarProps) {
  const how = translate("Drag a head’s spot to move it, with the other selected heads if it’s selected · Shift-click a spot adds its head · click a pin to point the selected heads there");
  return (
    <div className="placing-bar point-bar" role="status" aria-label={label} title={hint ? `${hint} · ${how}` : how}>
      <span>
        {translate("Pointing {0}", { 0: headsName(heads) })} <span className="point-bar-hint">· {translate("click the stage")}</span>
      </span>
      {heads.length > 1 && (
        <div className="point-bar-spreads" role="group" aria-label={translate("Spread")}>
          {SPREADS.map((s) => (
            <button key={s.id} type="button" aria-pressed={arrangement === s.id} title={translate(s.description)} onClick={() => onArrangement?.(s.id)}>
              {translate(s.label)}
            </button>
          ))}
        </div>
      )}
      <button type="button" className="point-bar-done" title={translate("Stop pointing (Esc)")} onClick={onDone}>
        {translate("Done")}
      </button>
    </div>
  );
}
