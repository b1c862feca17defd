// The middle column of the library dialog: the listed fixtures in their groups, the GDTF Share
// matches of a search, and what to do when nothing matches.
import { memo, useMemo } from "react";
import { translate } from "../../base/i18n";
import type { ShareFixture } from "../share/shareTypes";
import { modeChannelsText } from "../share/shareText";
import { Highlighted } from "../../base/ui/Highlighted";
import { ModelRow } from "../library/ModelRow";
import { useGrowingList } from "../library/growingList";
import { firstRows, moreText, type Listing } from "./dialogChoices";

export const kShareRowsShown = 8;

export interface FixtureListProps {
  listing: Listing;
  query: string;
  activeRow: string | null;
  showMaker: boolean;
  importedIds: ReadonlySet<string>;
  shareMatches: readonly ShareFixture[] | null;
  shareLoaded: boolean;
  onChoose(id: string): void;
  onShareRow(rid: number | undefined): void;
}

// Memoised: the dialog re-renders on every key typed in its search, and the list only when what it shows changed.
export const FixtureList = memo(function FixtureList(props: FixtureListProps) {
  const { listing, query } = props;
  // One list per listing: a new one starts the chunks again.
  const all = useMemo(() => listing.groups.flatMap((g) => g.entries), [listing]);
  const grow = useGrowingList(all);
  const groups = listing.growing ? firstRows(listing.groups, grow.count) : listing.groups;
  const rendered = groups.reduce((n, g) => n + g.entries.length, 0);
  const share = props.shareMatches ?? [];
  const searching = query.trim() !== "";

  return (
    <>
      {groups.map((group) => (
        <section key={group.key} className="library-group">
          <h4 className="library-group-name">{group.label}</h4>
          {group.entries.map((entry) => (
            <ModelRow
              key={entry.id}
              entry={entry}
              active={entry.id === props.activeRow}
              showMaker={props.showMaker}
              isNew={props.importedIds.has(entry.id)}
              query={query}
              onChoose={props.onChoose}
            />
          ))}
        </section>
      ))}
      {listing.growing && rendered < all.length && <div className="library-end" ref={grow.end} />}
      {listing.more > 0 && <p className="muted small-text">{moreText(listing.more)}</p>}
      {share.length > 0 && (
        <section className="library-group">
          <h4 className="library-group-name">GDTF Share</h4>
          {share.slice(0, kShareRowsShown).map((row) => (
            <button key={row.rid} type="button" className="model-row share-match" onClick={() => props.onShareRow(row.rid)}>
              <span className="model-row-name">
                <Highlighted text={row.manufacturer} query={query} />
                {" · "}
                <Highlighted text={row.fixture || row.name || ""} query={query} />
              </span>
              <span className="model-row-channels">{modeChannelsText(row)}</span>
            </button>
          ))}
          {share.length > kShareRowsShown && (
            <button type="button" className="link" onClick={() => props.onShareRow(undefined)}>
              {translate("More in GDTF Share")}
            </button>
          )}
        </section>
      )}
      {all.length === 0 && share.length === 0 && <p className="muted">{translate("No fixture matches.")}</p>}
      {all.length === 0 && searching && !props.shareLoaded && (
        <div className="library-hint">
          <p>{translate("Can't find your fixture? Try GDTF Share, a free online library of fixtures, many made by their manufacturers.")}</p>
          <button type="button" onClick={() => props.onShareRow(undefined)}>
            {translate("Search GDTF Share")}
          </button>
        </div>
      )}
    </>
  );
});
