// Script errors and unhandled promise rejections anywhere in the page go to the native side
// as UI error reports, within the page's report limits. Reporting never fails loudly.
import type { Bridge } from "../base/bridge/bridge";
import { mayReport as pageMayReport } from "./reportLimiter";
import { errorText } from "../base/errorText";

type Reporter = Pick<Bridge, "reportUiError">;

/** Message and stack of a thrown value or rejection reason (other values as readable text). */
export function describeThrown(value: unknown): { message: string; stack: string } {
  if (value instanceof Error) return { message: value.message, stack: value.stack ?? "" };
  return { message: errorText(value), stack: "" };
}

export function reportError(
  bridge: Reporter,
  message: string,
  stack: string,
  mayReport: (message: string, now: number) => boolean = pageMayReport,
): void {
  if (!mayReport(message, Date.now())) return;
  try {
    bridge.reportUiError(message, stack).catch(() => {});
  } catch {
    // A reporter that throws must not raise a second error.
  }
}

export function installErrorCapture(bridge: Reporter): void {
  window.addEventListener("error", (event: ErrorEvent) => {
    if (event.error instanceof Error) {
      const { message, stack } = describeThrown(event.error);
      reportError(bridge, message, stack);
    } else {
      reportError(bridge, event.message, "");
    }
  });
  window.addEventListener("unhandledrejection", (event: PromiseRejectionEvent) => {
    const { message, stack } = describeThrown(event.reason);
    reportError(bridge, message, stack);
  });
}
