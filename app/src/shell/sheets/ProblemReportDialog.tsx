// "Report a Problem": a description and an optional e-mail, sent with diagnostics.
import { useState } from "react";
import { translate } from "../../base/i18n";
import type { Bridge } from "../../base/bridge/bridge";
import { errorText } from "../../base/errorText";
import "./sheets.css";

export interface ProblemReportDialogProps {
  bridge: Pick<Bridge, "sendProblemReport">;
  onClose(): void;
  onSent(): void;
}

export function ProblemReportDialog({ bridge, onClose, onSent }: ProblemReportDialogProps) {
  const [description, setDescription] = useState("");
  const [email, setEmail] = useState("");
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const send = async () => {
    setError(null);
    setSending(true);
    try {
      await bridge.sendProblemReport(description, email.trim() || null);
      onSent();
    } catch (failure) {
      setError(errorText(failure));
      setSending(false);
    }
  };
  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget && !sending) onClose();
      }}
    >
      <div className="modal report-dialog" role="dialog" aria-labelledby="report-title">
        <h2 id="report-title">{translate("Report a Problem")}</h2>
        <label className="field">
          <span>{translate("What happened?")}</span>
          <textarea
            rows={5}
            maxLength={5000}
            placeholder={translate("What you did, what you expected and what lumvik did instead.")}
            value={description}
            onChange={(event) => setDescription(event.target.value)}
          />
        </label>
        <label className="field">
          <span>{translate("Your email, if you want an answer (optional)")}</span>
          <input type="email" value={email} onChange={(event) => setEmail(event.target.value)} />
        </label>
        {error && (
          <p className="sheet-error" role="alert">
            {error}
          </p>
        )}
        <div className="sheet-buttons">
          <button type="button" className="secondary" disabled={sending} onClick={onClose}>
            {translate("Cancel")}
          </button>
          <button type="button" className="primary" disabled={sending || description.trim() === ""} onClick={() => void send()}>
            {sending ? translate("Sending…") : translate("Send Report")}
          </button>
        </div>
      </div>
    </div>
  );
}
