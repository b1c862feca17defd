// The sheet that confirms deleting the active show, optionally with its recordings.
import { useState } from "react";
import { translate } from "../../base/i18n";
import { errorText } from "../../base/errorText";
import { Sheet } from "../../base/ui/Sheet";

export interface DeleteShowSheetProps {
  name: string;
  recordings: number;
  onCancel: () => void;
  onSubmit: (deleteRecordings: boolean) => Promise<unknown>;
}

export function DeleteShowSheet({ name, recordings, onCancel, onSubmit }: DeleteShowSheetProps) {
  const [alsoRecordings, setAlsoRecordings] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const title = translate("Delete “{0}”?", { 0: name });

  const submit = async () => {
    setBusy(true);
    setError(null);
    try {
      await onSubmit(alsoRecordings);
    } catch (failure) {
      setError(errorText(failure));
      setBusy(false);
    }
  };

  return (
    <Sheet label={title} onCancel={onCancel}>
      <h2>{title}</h2>
      <p>{translate("This can't be undone.")}</p>
      {recordings > 0 && (
        <label className="check">
          <input type="checkbox" checked={alsoRecordings} onChange={(event) => setAlsoRecordings(event.target.checked)} />
          {translate("Also delete its")}{" "}
          {recordings === 1 ? translate("1 recording") : translate("{0} recordings", { 0: recordings })}
        </label>
      )}
      {error && (
        <p className="error" role="alert">
          {error}
        </p>
      )}
      <div className="actions right">
        <button type="button" className="ghost" autoFocus onClick={onCancel}>
          {translate("Cancel")}
        </button>
        <button type="button" className="danger" disabled={busy} onClick={() => void submit()}>
          {translate("Delete Show")}
        </button>
      </div>
    </Sheet>
  );
}
