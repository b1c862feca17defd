// The one way the Scenes tab opens the send dialog: its "Send to SoundSwitch…" button, badge
// and menu entries show only while this hook gives an opener.
import type { EditorContext } from "../../shell/root/editorSlots";
import type { ScenesKind } from "../../shell/root/Sidebar";

export interface SendDialogOpener {
  /** Opens the dialog for the kind: for one item (its id), or for the whole list (null). */
  open(kind: ScenesKind, only: string | null): void;
  /** The badge's number for the kind: items new or changed since they were sent; null while unknown. */
  toSendCount(kind: ScenesKind): number | null;
}

/** Stand-in until the send dialog lands: no opener, so nothing offers to send. */
export function useSendDialog(_context: EditorContext): SendDialogOpener | null {
  return null;
}
