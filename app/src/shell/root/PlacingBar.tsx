import { translate } from "../../base/i18n";
import type { PendingPlacement } from "./usePlacing";

// The bar over the stage while new things wait for a click: what they are, how to place
// them, and the way out.
export function PlacingBar({ placement, onCancel }: { placement: PendingPlacement; onCancel(): void }) {
  return (
    <div className="placing-bar" role="status" aria-label={translate("Placing the {0}", { 0: placement.label })}>
      <span>{placement.hint}</span>
      <button type="button" onClick={onCancel}>
        {translate("Cancel (Esc)")}
      </button>
    </div>
  );
}
