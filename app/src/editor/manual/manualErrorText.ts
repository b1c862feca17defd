// The texts of a Read a manual request that did not give a fixture.
import { translate } from "../../base/i18n";
import { errorText } from "../../base/errorText";

// Built on each call, so the names follow the interface language.
const monthNames = (): string[] => [
  translate("January"), translate("February"), translate("March"), translate("April"),
  translate("May"), translate("June"), translate("July"), translate("August"),
  translate("September"), translate("October"), translate("November"), translate("December"),
];

/** "1 July 2025" with the month's name in the interface language. */
export function resetsText(resets: string): string | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(resets);
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  if (month < 1 || month > 12) return null;
  return `${day} ${monthNames()[month - 1]} ${year}`;
}

export function couldNotMakeFixtureText(): string {
  return translate("lumvik couldn't make a fixture from what was read. Try a clearer photo, or paste the text.");
}

export function manualErrorText(error: unknown): string {
  const record = error && typeof error === "object" ? (error as { code?: unknown; message?: unknown; resets?: unknown }) : null;
  if (!record || typeof record.code !== "string") return errorText(error);
  const message = typeof record.message === "string" ? record.message.trim() : "";
  switch (record.code) {
    case "noFixture":
      return message || couldNotMakeFixtureText();
    case "offline":
      return translate("Couldn't reach lumvik's server") + ". " + translate("Check the internet connection and try again.");
    case "quota": {
      const date = typeof record.resets === "string" ? resetsText(record.resets) : null;
      return date ? `${message} ${translate("More on {0}.", { 0: date })}`.trim() : message;
    }
    default:
      return message || translate("Try again in a moment.");
  }
}
