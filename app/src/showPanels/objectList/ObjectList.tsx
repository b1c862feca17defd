// The show's objects in the sidebar, grouped by kind: each row with its name, what it stands
// on, its flags and buttons to hide or lock it. The host owns the selection and the edits; the
// list shows them and reports what the user does.
import { memo } from "react";
import { translate } from "../../base/i18n";
import { useCollapsedGroups } from "../../base/ui/collapsedGroups";
import { useKeyboardList } from "../../base/ui/keyboardList";
import { ListEmpty, ListGroup, ListRow, type ListRowActions } from "../../base/ui/SidebarList";
import { objectDisplayName } from "../../show/editing/planItems";
import type { ShowObject } from "../../show/showDocument";
import { objectGroupOf, objectGroups, objectsGroupKey } from "./objectRows";
import "./objectList.css";

export interface ObjectListProps extends ListRowActions {
  objects: readonly ShowObject[];
  filter: string;
  selectedId: string | null;
  alsoSelected: readonly string[];
  newIds?: ReadonlySet<string>;
  onSelectRange(ids: string[]): void;
}

export const ObjectList = memo(function ObjectList(props: ObjectListProps) {
  const { objects, filter, selectedId } = props;
  const selected = objects.find((object) => object.id === selectedId);
  const collapsed = useCollapsedGroups(selected ? { id: selected.id, key: objectsGroupKey(objectGroupOf(selected)) } : null);
  const groups = objectGroups(objects, filter);
  const filtering = filter.trim() !== "";
  const isOpen = (key: string) => filtering || !collapsed.isCollapsed(key);
  const keys = useKeyboardList({
    order: groups.filter((group) => isOpen(objectsGroupKey(group.key))).flatMap((group) => group.objects.map((object) => object.id)),
    current: selectedId,
    onGo: props.onSelect,
    onExtend: props.onSelectRange,
    onRename: props.onRename,
  });
  const also = new Set(props.alsoSelected);
  const carrierName = (id: string) => {
    const carrier = objects.find((o) => o.id === id);
    return carrier ? objectDisplayName(carrier) : translate("an object");
  };

  if (objects.length === 0) return <ListEmpty>{translate("No objects yet.")}</ListEmpty>;
  if (groups.length === 0) return <ListEmpty>{translate("No matches.")}</ListEmpty>;
  return (
    <div className="objects-list">
      {groups.map((group) => {
        const key = objectsGroupKey(group.key);
        return (
          <ListGroup key={group.key} groupKey={group.key} label={group.label} count={group.objects.length} open={isOpen(key)} onToggle={() => collapsed.toggle(key)} prefix="objects">
            {group.objects.map((object) => (
              <ListRow
                key={object.id}
                id={object.id}
                name={objectDisplayName(object)}
                hidden={!!object.hidden}
                locked={!!object.locked}
                selected={object.id === selectedId}
                alsoSelected={also.has(object.id)}
                isNew={!!props.newIds?.has(object.id)}
                keys={keys}
                actions={props}
                prefix="object"
                note={object.attach && <span className="object-on muted">{translate("On {0}", { 0: carrierName(object.attach.to) })}</span>}
              />
            ))}
          </ListGroup>
        );
      })}
    </div>
  );
});
