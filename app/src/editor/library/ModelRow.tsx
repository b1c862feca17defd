// One library fixture as a row of the pickers' lists.
import { translate } from "../../base/i18n";
import type { LibraryEntry } from "../../library/library";
import { Icon } from "../../base/ui/Icon";
import { channelRangeText } from "./channelTexts";
import { fixtureSource, sourceLabel, uploaderOf, verifiedTip } from "./fixtureSource";
import { Highlighted } from "../../base/ui/Highlighted";
import { ReaderOnly } from "./SourceMark";
import "./library.css";

export interface ModelRowProps {
  entry: LibraryEntry;
  active: boolean;
  showMaker: boolean;
  isNew?: boolean;
  query: string;
  onChoose(id: string): void;
}

export function ModelRow({ entry, active, showMaker, isNew, query, onChoose }: ModelRowProps) {
  const mark = fixtureSource(entry.id);
  const other = mark && mark !== "verified" ? sourceLabel(mark, mark === "gdtf" ? uploaderOf(entry.id) : undefined) : null;
  return (
    <button type="button" className={`model-row${active ? " active" : ""}`} aria-pressed={active} data-id={entry.id} onClick={() => onChoose(entry.id)}>
      {mark === "verified" && (
        <span className="model-row-check" title={verifiedTip()}>
          <Icon name="check" size={12} />
        </span>
      )}
      <span className="model-row-name">
        {showMaker && (
          <>
            <Highlighted text={entry.manufacturer} query={query} />
            {" · "}
          </>
        )}
        <Highlighted text={entry.model} query={query} />
        {mark === "verified" && <ReaderOnly text={translate("Verified")} />}
      </span>
      {isNew && <span className="tag model-row-new">{translate("New")}</span>}
      {other && (
        <span className="model-row-source" title={other.tip}>
          {other.short}
        </span>
      )}
      <span className="model-row-channels">{channelRangeText(entry)}</span>
    </button>
  );
}
