// What the send dialog says about a failed send or undo: its own wording for the kinds the
// user can act on, the error's own message for the rest.
import { translatable, translate } from "../../base/i18n";
import type { SendFailure, SendKind } from "./sendTypes";

const SAME = (text: string): [string, string] => [text, text];

const TEXTS: Readonly<Record<string, [scenes: string, autoloops: string]>> = {
  "soundswitch-running": SAME(translatable("Quit SoundSwitch to send: it would save over what lumvik sends.")),
  "slot-taken": [
    translatable("One of those slots holds a Static Look now. The scenes moved to the next empty slots; send again."),
    translatable("One of those autoloops is yours in SoundSwitch now, so lumvik kept it. Nothing was changed; choose another slot."),
  ],
  "unknown-version": SAME(translatable("This project is from a SoundSwitch version lumvik doesn’t know yet.")),
  "no-slots": SAME(translatable("SoundSwitch hasn’t saved this venue’s Banks 2–4 yet. In SoundSwitch, add a Static Look to Bank 2, quit SoundSwitch and send again.")),
  slots: SAME(translatable("This venue has a Static Look lumvik can’t read yet. Nothing was changed.")),
  "empty-slot-not-known": SAME(translatable("lumvik can’t fill one of those empty slots yet. Nothing was changed; in SoundSwitch, Populate Empty Slots fills it first.")),
  "length-differs": SAME(translatable("One of those slots holds this autoloop for another venue at another length. Nothing was changed; give it that length, or another slot.")),
  "autoloop-format": SAME(translatable("This project has an autoloop lumvik can’t read yet. Nothing was changed.")),
  tree: SAME(translatable("lumvik can’t read this venue’s fixtures yet. Nothing was changed.")),
  "attribute-cues": SAME(translatable("lumvik can’t read this project’s attribute cues yet. Nothing was changed.")),
  invalid: SAME(translatable("lumvik couldn’t build that send. Nothing was changed.")),
  "changed-while-sending": SAME(translatable("SoundSwitch saved the project while lumvik was sending. Nothing was changed; try again.")),
  "unknown-light": SAME(translatable("The venue changed since it was read. Choose it again.")),
  "position-gone": [
    translatable("A Position a scene takes changed in SoundSwitch. Nothing was changed; close this and send again."),
    translatable("A Position an autoloop takes changed in SoundSwitch. Nothing was changed; close this and send again."),
  ],
  "write-did-not-stick": SAME(translatable("The project didn’t keep what lumvik wrote, so lumvik put it back as it was.")),
  "write-failed-restored": SAME(translatable("The send failed partway, and lumvik put the project back as it was.")),
  "write-failed-not-restored": SAME(translatable("The send failed partway and lumvik couldn’t put the project back as it was. Undo Last Send restores it.")),
  "not-last-send": SAME(translatable("That send isn’t the last one any more. Nothing was undone.")),
};

export function sendErrorText(error: SendFailure, kind: SendKind): string {
  const texts = Object.prototype.hasOwnProperty.call(TEXTS, error.kind) ? TEXTS[error.kind] : undefined;
  return texts ? translate(texts[kind === "scenes" ? 0 : 1]) : error.message;
}
