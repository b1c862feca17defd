// What a Read a manual answer leads to: a draft for the editor, or the sentence the dialog shows.
import { couldNotMakeFixtureText } from "./manualErrorText";
import { draftFromAnswer, readManualAnswer, type ManualDraft } from "./readAnswer";

export type ManualOutcome = { draft: ManualDraft } | { message: string };

export function manualOutcome(answer: unknown, hintManufacturer = ""): ManualOutcome {
  const read = readManualAnswer(answer);
  if (read.usable) {
    const draft = draftFromAnswer(read, hintManufacturer);
    return draft ? { draft } : { message: couldNotMakeFixtureText() };
  }
  return { message: read.cannot || couldNotMakeFixtureText() };
}
