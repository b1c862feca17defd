// The card over the stage when the Art-Net node can't listen, with its retry.
import { translate } from "../../base/i18n";

export function ListeningProblem({ message, onRetry }: { message: string; onRetry: () => void }) {
  return (
    <section className="guide guide-error" role="alert" aria-label={translate("lumvik can't listen for SoundSwitch")}>
      <h2>{translate("lumvik can't listen for SoundSwitch")}</h2>
      <p>{translate("Close any other visualizer or copy of lumvik, then try again.")}</p>
      <p className="muted small-text">{message}</p>
      <button type="button" className="primary" onClick={onRetry}>
        {translate("Try Again")}
      </button>
    </section>
  );
}

/** Shown when a status is known, nothing replays and the connection is in error. */
export function listeningProblemShown(statusKnown: boolean, replaying: boolean, connKind: string): boolean {
  return statusKnown && !replaying && connKind === "error";
}
