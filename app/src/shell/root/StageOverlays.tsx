// What lies over the stage: the card saying the node can't listen (with its retry), and
// the consent cards at its foot.
import { translate } from "../../i18n";
import { CrashReportCard, UsageConsentCard } from "../dock/ConsentCards";

export function ListeningError({ message, onRetry }: { message: string; onRetry: () => void }) {
  return (
    <section className="guide guide-error" aria-label={translate("lumvik can't listen for SoundSwitch")}>
      <h2>{translate("lumvik can't listen for SoundSwitch")}</h2>
      <p>{translate("Close any other visualizer or copy of lumvik, then try again.")}</p>
      <p className="muted small-text">{message}</p>
      <button type="button" className="primary" onClick={onRetry}>
        {translate("Try Again")}
      </button>
    </section>
  );
}

export function FooterCard(props: {
  analyticsConsent: boolean | null | undefined;
  pendingCrash: boolean;
  onConsent: (share: boolean) => void;
  onCrashReport: (send: boolean) => Promise<unknown>;
}) {
  if (props.analyticsConsent === null || props.analyticsConsent === undefined) return <UsageConsentCard onAnswer={props.onConsent} />;
  if (props.pendingCrash) return <CrashReportCard onAnswer={props.onCrashReport} />;
  return null;
}
