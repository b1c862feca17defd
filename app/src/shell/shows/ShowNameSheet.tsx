// The sheet that names a new, copied or renamed show; a new show also picks its starter and
// may describe the event for a first plan.
import { useState, type FormEvent } from "react";
import { translate } from "../../base/i18n";
import { errorText } from "../../base/errorText";
import { EVENT_SENTENCE_LIMIT, SHOW_NAME_LIMIT } from "./showNames";
import { Sheet } from "../../base/ui/Sheet";
import { StarterPicker } from "./StarterPicker";
import type { StarterCatalogue } from "../../show/starterTypes";

export type NameSheetKind = "new" | "duplicate" | "rename";

export interface ShowNameSheetProps {
  kind: NameSheetKind;
  initial: string;
  starters: StarterCatalogue;
  onCancel: () => void;
  onSubmit: (name: string, starter: string, sentence: string) => Promise<unknown>;
}

export function ShowNameSheet({ kind, initial, starters, onCancel, onSubmit }: ShowNameSheetProps) {
  const [name, setName] = useState(initial);
  const [starter, setStarter] = useState("empty");
  const [sentence, setSentence] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [title, action] = {
    new: [translate("New Show"), translate("Create")],
    duplicate: [translate("Duplicate Show"), translate("Duplicate")],
    rename: [translate("Rename Show"), translate("Rename")],
  }[kind];
  const ready = name.trim() !== "" && !busy;

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (!ready) return;
    setBusy(true);
    setError(null);
    try {
      await onSubmit(name, starter, sentence.trim());
    } catch (failure) {
      setError(errorText(failure));
      setBusy(false);
    }
  };

  return (
    <Sheet label={title} onCancel={onCancel}>
      <form className="show-sheet" onSubmit={(event) => void submit(event)}>
        <h2>{title}</h2>
        {kind === "duplicate" && <p className="muted">{translate("Recordings aren't copied.")}</p>}
        <div className="field">
          <label htmlFor="show-name">{translate("Name")}</label>
          <input
            id="show-name"
            autoFocus
            maxLength={SHOW_NAME_LIMIT}
            value={name}
            onFocus={(event) => event.currentTarget.select()}
            onChange={(event) => setName(event.target.value)}
          />
        </div>
        {kind === "new" && (
          <>
            <StarterPicker catalogue={starters} value={starter} onChange={setStarter} />
            <div className="field">
              <label htmlFor="show-event">{translate("The event")}</label>
              <input
                id="show-event"
                maxLength={EVENT_SENTENCE_LIMIT}
                value={sentence}
                placeholder={translate("Optional: “wedding in a tent, uplights around”")}
                title={translate("lumvik makes a plan for it when the show opens; nothing changes until Apply.")}
                onChange={(event) => setSentence(event.target.value)}
              />
            </div>
          </>
        )}
        {error && (
          <p className="error" role="alert">
            {error}
          </p>
        )}
        <div className="actions right">
          <button type="button" className="ghost" onClick={onCancel}>
            {translate("Cancel")}
          </button>
          <button type="submit" className="primary" disabled={!ready}>
            {action}
          </button>
        </div>
      </form>
    </Sheet>
  );
}
