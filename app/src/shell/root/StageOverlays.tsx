// What lies at the foot of the stage: the consent cards.
import { CrashReportCard, UsageConsentCard } from "../dock/ConsentCards";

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
