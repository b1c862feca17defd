// The cards at the foot of the stage that ask for consent: sharing usage statistics, and
// sending the crash report the previous run left behind.
import { useState } from "react";
import { translate } from "../../base/i18n";
import "./dock.css";

function WhatsSent({ text }: { text: string }) {
  return (
    <span className="whats-sent" tabIndex={0} title={text}>
      {translate("What's sent")}
    </span>
  );
}

export function UsageConsentCard({ onAnswer }: { onAnswer: (share: boolean) => void }) {
  return (
    <div className="consent-card glass" role="dialog" aria-modal="false" aria-label={translate("Help improve lumvik?")}>
      <strong>{translate("Help improve lumvik?")}</strong>
      <p className="muted">
        {translate("Share anonymous usage stats.")}{" "}
        <WhatsSent text={translate("App usage, version, system and rough location. No personal data.")} />
      </p>
      <div className="actions right">
        <button type="button" className="small ghost" onClick={() => onAnswer(false)}>
          {translate("No Thanks")}
        </button>
        <button type="button" className="small primary" onClick={() => onAnswer(true)}>
          {translate("Share")}
        </button>
      </div>
    </div>
  );
}

export function CrashReportCard({ onAnswer }: { onAnswer: (send: boolean) => void | Promise<unknown> }) {
  const [running, setRunning] = useState<null | "send" | "discard">(null);
  const answer = async (send: boolean) => {
    setRunning(send ? "send" : "discard");
    try {
      await onAnswer(send);
    } finally {
      setRunning(null);
    }
  };
  return (
    <div className="consent-card glass" role="dialog" aria-modal="false" aria-label={translate("lumvik hit a problem last time.")}>
      <strong>{translate("lumvik hit a problem last time.")}</strong>
      <p className="muted">
        {translate("Send a crash report?")} <WhatsSent text={translate("The error, app version and system. No personal data.")} />
      </p>
      <div className="actions right">
        <button type="button" className="small ghost" disabled={running !== null} onClick={() => void answer(false)}>
          {translate("Don't Send")}
        </button>
        <button type="button" className="small primary" disabled={running !== null} onClick={() => void answer(true)}>
          {running === "send" ? translate("Sending…") : translate("Send")}
        </button>
      </div>
    </div>
  );
}
