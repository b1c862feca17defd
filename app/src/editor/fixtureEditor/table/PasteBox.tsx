// The paste box of a channel-table section: a channel list copied out of a manual, read
// line by line into the block's channels.
import { useMemo, useState } from "react";
import { translate } from "../../../base/i18n";
import type { Part } from "../../../library/profile";
import { channelChoice } from "../channelChoices";
import { PASTE_EXAMPLE, parseChannelList } from "../parseChannelList";

export function PasteBox({ part, category, onUse, onCancel }: { part: Part; category: string; onUse(names: string[]): void; onCancel(): void }) {
  const [text, setText] = useState("");
  const rows = useMemo(() => parseChannelList(text, part, category), [text, part, category]);
  return (
    <div className="paste-box">
      <textarea
        aria-label={translate("Paste channel list…")}
        placeholder={PASTE_EXAMPLE}
        rows={6}
        value={text}
        autoFocus
        onChange={(event) => setText(event.target.value)}
      />
      {rows.length > 0 && (
        <ol className="paste-rows">
          {rows.map((row, i) => {
            const choice = row.known ? channelChoice(part, category, row.name) : undefined;
            return (
              <li key={i}>
                <span className="paste-number">{i + 1}</span>
                <span className="paste-text">{row.text}</span>
                <span className={choice ? "paste-known" : "paste-known muted"}>{choice ? translate(choice.label) : translate("Not drawn")}</span>
              </li>
            );
          })}
        </ol>
      )}
      <div className="actions">
        <button type="button" className="small" onClick={onCancel}>
          {translate("Cancel")}
        </button>
        <button type="button" className="small primary" disabled={rows.length === 0} onClick={() => onUse(rows.map((r) => r.name))}>
          {translate("Use These Channels")}
        </button>
      </div>
    </div>
  );
}
