// The one way the Scenes tab opens the send dialog: its "Send to SoundSwitch…" button, badge
// and menu entries show only while this hook gives an opener.
import { useMemo } from "react";
import { createPortal } from "react-dom";
import type { EditorContext } from "../../slots/editorSlots";
import type { ScenesKind } from "../../slots/editorSlots";
import { useSendDialogHost } from "../send/useSendDialogHost";
import type { ListedItems, SendDialogOpener } from "./panelCommands";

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
