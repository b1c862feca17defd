import { translate } from "../base/i18n";
import type { ShowFixture, ShowObject } from "../show/showDocument";

// A show without fixtures whose objects are only trusses and booths gets a card that says how
// to begin; a corner card that fills an empty stage takes its place.

const isBare = (o: ShowObject) => o.kind === "truss" || o.kind === "booth";
// The room gear a starter brings and the space's own furniture leave a stage looking empty too.
const isRoomGear = (o: ShowObject) => o.group === "room-gear" || (o.group?.startsWith("space:") ?? false);

/** Which card an empty stage shows: the card, the corner's content centred, or none. */
export function emptyStageCard(show: { fixtures: readonly ShowFixture[]; objects?: readonly ShowObject[] }, cornerFillsEmpty: boolean): "card" | "corner" | null {
  if (show.fixtures.length > 0) return null;
  const objects = show.objects ?? [];
  if (cornerFillsEmpty && objects.every((o) => isBare(o) || isRoomGear(o))) return "corner";
  return objects.every(isBare) ? "card" : null;
}

export function EmptyStageCard({ onImport, onAdd }: { onImport?: () => void; onAdd?: () => void }) {
  return (
    <div className="empty-stage-room">
      <div className="empty-stage-card" role="note">
        <p>{translate("No fixtures in this show yet.")}</p>
        <div className="empty-stage-actions">
          <button type="button" title={translate("Bring in the fixtures of a venue you patched in SoundSwitch")} onClick={onImport}>
            {translate("Import from SoundSwitch…")}
          </button>
          <button type="button" className="primary" onClick={onAdd}>
            {translate("Add Fixtures")}
          </button>
        </div>
      </div>
    </div>
  );
}
