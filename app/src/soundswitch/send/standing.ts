// Where a scene or autoloop stands against the slots it was sent to: new, changed or sent,
// the slot it can go back to, and whether SoundSwitch's own work took its slot since.
import type { SentRecord } from "../../show/sceneRecords/records";
import { isReplaceable, type AutoloopSlot, type LookSlot, type SendStanding } from "./sendTypes";

export interface Current {
  project: string | null;
  venue: string | null;
}

const NEW: SendStanding = { state: "new", back: null, taken: false };

const sentOrChanged = (sent: SentRecord, slotFingerprint: string | null, fingerprint: string | null): SendStanding["state"] =>
  sent.fingerprint !== undefined && sent.fingerprint === slotFingerprint && sent.fingerprint === fingerprint ? "sent" : "changed";

export function lookStanding(sent: SentRecord | undefined, fingerprint: string | null, slots: readonly LookSlot[], current: Current): SendStanding {
  if (!sent || sent.project !== current.project || sent.venue !== current.venue) return NEW;
  const slot = slots.find((s) => s.number === sent.slot);
  if (!slot) return NEW;
  if (slot.own) return { state: sentOrChanged(sent, slot.fingerprint, fingerprint), back: slot.number, taken: false };
  if (slot.empty) return { state: "new", back: slot.number, taken: false };
  return { state: "new", back: null, taken: true };
}

export function autoloopStanding(sent: SentRecord | undefined, fingerprint: string | null, slots: readonly AutoloopSlot[], current: Current): SendStanding {
  if (!sent || sent.project !== current.project) return NEW;
  const slot = slots.find((s) => s.number === sent.slot);
  if (!slot) return NEW;
  if (!isReplaceable(slot)) return { state: "new", back: null, taken: slot.state === "other" };
  if (slot.state === "own" && sent.venue === current.venue) return { state: sentOrChanged(sent, slot.fingerprint, fingerprint), back: slot.number, taken: false };
  return { state: "new", back: slot.number, taken: false };
}
