// The lights panel's notices of fixtures that changed in their library since the show took its copy.
import { translate } from "../../base/i18n";
import { isOpenLibraryId } from "../../library/ids";
import type { FixtureProfile } from "../../library/profile";
import type { FixtureUpdateOffer } from "../../show/fixtureUpdates";

export function updateNoticeText(offer: FixtureUpdateOffer): { head: string; changes: string; users: string } {
  const model = offer.definition.model;
  return {
    head: isOpenLibraryId(offer.definition.id)
      ? translate("{model} changed in its library:", { model })
      : translate("{model} changed in your fixtures:", { model }),
    changes: `${offer.changes.join("; ")}.`,
    users: offer.lights === 1 ? translate("1 fixture in this show uses it.") : translate("{0} fixtures in this show use it.", { 0: offer.lights }),
  };
}

export function FixtureUpdateNotices(props: {
  updates: readonly FixtureUpdateOffer[];
  onUpdate(def: FixtureProfile): void;
  onKeep(def: FixtureProfile): void;
}) {
  if (props.updates.length === 0) return null;
  return (
    <div className="fixture-updates">
      {props.updates.map((offer) => {
        const text = updateNoticeText(offer);
        return (
          <div key={offer.definition.id} className="fixture-update" role="status">
            <p>
              <strong>{text.head}</strong> {text.changes} {text.users}
            </p>
            <div className="actions">
              <button type="button" className="primary small" onClick={() => props.onUpdate(offer.definition)}>
                {translate("Update")}
              </button>
              <button type="button" className="small" onClick={() => props.onKeep(offer.definition)}>
                {translate("Keep This Show's Version")}
              </button>
            </div>
          </div>
        );
      })}
    </div>
  );
}
