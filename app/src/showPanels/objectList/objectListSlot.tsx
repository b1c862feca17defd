// The Objects tab's list, wired to the show document's history and the root's selection.
import { landedOperations } from "../../show/editing/showOperations";
import type { ListSlotProps } from "../../slots/editorSlots";
import { useRecentlyAdded } from "../../editor/recentlyAdded";
import { useHostRowActions, type ListFlag } from "../../base/ui/SidebarList";
import { useSteady } from "../../base/ui/useSteady";
import { renameItem } from "../inspector/inspectorEdits";
import { ObjectList } from "./ObjectList";

export function ObjectListSlot(context: ListSlotProps) {
  const { document, selection } = context;
  const added = useRecentlyAdded();
  const hostActions = useHostRowActions(context);
  const onRename = useSteady((id: string, name: string) => document.commit((s) => renameItem(s, id, name)));
  const onToggle = useSteady((id: string, flag: ListFlag) => {
    const on = !document.show.objects?.find((o) => o.id === id)?.[flag];
    document.commit((s) => landedOperations.setFlag(s, [id], flag, on));
  });
  if (!document.loaded) return null;
  return (
    <ObjectList
      objects={document.show.objects ?? []}
      filter={context.filter}
      selectedId={selection.primary}
      alsoSelected={selection.also}
      newIds={added}
      {...hostActions}
      onRename={onRename}
      onToggle={onToggle}
    />
  );
}
