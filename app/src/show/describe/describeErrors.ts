// The error state's title and hint for each way a Describe run can fail.
import { translatable, translate } from "../../base/i18n/translate";

export interface DescribeError {
  title: string;
  hint: string;
  /** Why it can't work as things are (offline: Describe needs the internet), said before the hint. */
  reason?: string;
  // The usage outcome: only a missing plan is told apart from the other failures.
  outcome: "no_plan" | "failed";
}

const MONTHS = [
  translatable("Jan"), translatable("Feb"), translatable("Mar"), translatable("Apr"), translatable("May"), translatable("Jun"),
  translatable("Jul"), translatable("Aug"), translatable("Sep"), translatable("Oct"), translatable("Nov"), translatable("Dec"),
];

/** "1 Jan 2027" from "2027-01-01", the month's short name in the interface language. */
export function resetsDate(resets: unknown): string | null {
  const match = typeof resets === "string" ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(resets) : null;
  if (!match) return null;
  const month = Number(match[2]);
  if (month < 1 || month > 12) return null;
  return `${Number(match[3])} ${translate(MONTHS[month - 1])} ${match[1]}`;
}

export function noPlanError(hint: string): DescribeError {
  return {
    title: translate("Couldn't make a plan for that"),
    hint: hint || translate("Name what to add or change, and where: “4 uplights along the back wall”."),
    outcome: "no_plan",
  };
}

// The error a rejected describe_plan call gives.
export function describeError(error: unknown): DescribeError {
  const record = error && typeof error === "object" ? (error as { code?: unknown; message?: unknown; resets?: unknown }) : {};
  const message = typeof record.message === "string" ? record.message.trim() : "";
  switch (record.code) {
    case "noPlan":
      return noPlanError(message);
    case "offline":
      return {
        title: translate("Couldn't reach lumvik's server"),
        reason: translate("Describe needs the internet: lumvik's server makes the plans."),
        hint: translate("Check the internet connection and try again."),
        outcome: "failed",
      };
    case "quota": {
      const date = resetsDate(record.resets);
      return { title: translate("Describe limit reached"), hint: date ? translate("More on {0}.", { 0: date }) : message, outcome: "failed" };
    }
    default:
      return { title: translate("Couldn't make a plan right now"), hint: translate("Try again in a moment."), outcome: "failed" };
  }
}
