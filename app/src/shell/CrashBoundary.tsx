// Wraps a page's root component: when rendering fails, the whole page becomes a crash dialog
// that sends (with standing consent) or offers a crash report, and lets the user reload.
import { Component, useId, type ErrorInfo, type ReactNode } from "react";
import { bridge as pageBridge, type Bridge } from "../base/bridge/bridge";
import { mayReport as pageMayReport } from "./reportLimiter";
import { translate, useLanguage } from "../base/i18n";

export interface CrashRecord {
  message: string;
  stack: string;
  componentStack: string;
}

/** undefined: the status is still being asked. */
export type ReportState = undefined | "none" | "offer" | "sending" | "sent" | "failed";

interface Props {
  children: ReactNode;
  bridge?: Pick<Bridge, "getStatus" | "sendUiCrash">;
  mayReport?: (message: string, now: number) => boolean;
  reload?: () => void;
}

interface State {
  crash?: CrashRecord;
  report: ReportState;
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export class CrashBoundary extends Component<Props, State> {
  state: State = { report: undefined };

  static getDerivedStateFromError(error: unknown): Partial<State> {
    return { crash: { message: messageOf(error), stack: "", componentStack: "" } };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    const crash: CrashRecord = {
      message: messageOf(error),
      stack: error instanceof Error ? (error.stack ?? "") : "",
      componentStack: info.componentStack ?? "",
    };
    this.setState({ crash });
    void this.decide(crash);
  }

  private get bridge() {
    return this.props.bridge ?? pageBridge;
  }

  private async decide(crash: CrashRecord): Promise<void> {
    let report: ReportState;
    try {
      const status = await this.bridge.getStatus();
      const mayReport = this.props.mayReport ?? pageMayReport;
      if (status.reportsEnabled === false) report = "none";
      else if (status.crashReportsConsent === true && mayReport(crash.message, Date.now())) report = "sending";
      else report = "offer";
    } catch {
      report = "none";
    }
    if (report === "sending") await this.send();
    else this.setState({ report });
  }

  private send = async (): Promise<void> => {
    const crash = this.state.crash;
    if (!crash) return;
    this.setState({ report: "sending" });
    try {
      await this.bridge.sendUiCrash(crash.message, crash.stack, crash.componentStack);
      this.setState({ report: "sent" });
    } catch {
      this.setState({ report: "failed" });
    }
  };

  render(): ReactNode {
    if (!this.state.crash) return this.props.children;
    return (
      <CrashDialog
        report={this.state.report}
        onSend={this.send}
        onReload={this.props.reload ?? (() => window.location.reload())}
      />
    );
  }
}

function CrashDialog({ report, onSend, onReload }: { report: ReportState; onSend: () => void; onReload: () => void }) {
  useLanguage();
  const titleId = useId();
  const offersSend = report === "offer" || report === "sending" || report === "failed";
  return (
    <div className="modal-backdrop">
      <div className="modal crash-dialog" role="alertdialog" aria-modal="true" aria-labelledby={titleId}>
        <h2 id={titleId}>{translate("lumvik hit a problem")}</h2>
        <p>{translate("Your show is saved as of your last change. Reload to continue.")}</p>
        {report === "sent" && <p className="muted">{translate("A crash report was sent.")}</p>}
        {report === "failed" && <p className="error">{translate("The report could not be sent.")}</p>}
        <div className="actions right">
          {offersSend && (
            <button type="button" disabled={report === "sending"} onClick={onSend}>
              {report === "sending" ? translate("Sending…") : translate("Send Report")}
            </button>
          )}
          <button type="button" className="primary" onClick={onReload} autoFocus>
            {translate("Reload")}
          </button>
        </div>
      </div>
    </div>
  );
}
