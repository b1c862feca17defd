// The one way the Scenes tab opens the send dialog: its "Send to SoundSwitch…" button, badge
// and menu entries show only while this hook gives an opener.
import { useMemo, type ReactNode } from "react";
import { createPortal } from "react-dom";
import type { EditorContext } from "../../slots/editorSlots";
import type { ScenesKind } from "../../shell/root/Sidebar";
import { useSendDialogHost } from "../send/useSendDialogHost";
import type { ListedItems } from "./panelCommands";

export interface SendDialogOpener {
  /** Opens the dialog for the kind: for one item (its id), or for the whole list (null). */
  open(kind: ScenesKind, only: string | null): void;
  /** The badge's number for the kind: items new or changed since they were sent; null while unknown. */
  toSendCount(kind: ScenesKind): number | null;
  /** The dialog while it is open, shown above the page; null while closed. */
  dialog: ReactNode;
}

/** The send dialog for the list of that kind, with its badge; the sent records reach the show through `record`. */
export function useSendDialog(context: EditorContext, kind: ScenesKind, items: ListedItems): SendDialogOpener | null {
  const scenes = useMemo(() => [...items.scenes.own, ...items.scenes.readyMade], [items.scenes]);
  const autoloops = useMemo(() => [...items.loops.own, ...items.loops.readyMade], [items.loops]);
  const { record, loaded, show } = context.document;
  const host = useSendDialogHost({ kind, active: loaded, scenes, autoloops, fixtures: show.fixtures, record });
  return {
    open: host.open,
    toSendCount: (k) => (k === kind ? host.count : null),
    dialog: host.dialog && typeof document !== "undefined" ? createPortal(host.dialog, document.body) : null,
  };
}
