// A test page: the editor's root with a plain list of the show's fixtures and objects in
// the sidebar (click selects, Shift-click adds, right-click opens the item's menu), the way
// the later lists will drive the editor's actions. Each row shows its item's position.
import { startPage } from "../../../src/pages/startPage";
import { App } from "../../../src/shell/root/App";
import { editorSlots } from "../../../src/shell/root/editorSlots";
import type { EditorSlots, ListSlotProps } from "../../../src/slots/editorSlots";

function Items({ document, selection, select, toggleSelect, openContextMenu, filter }: ListSlotProps) {
  const items = [...document.show.fixtures, ...(document.show.objects ?? [])];
  return (
    <ul className="test-items" data-filter={filter}>
      {items.map((item) => (
        <li
          key={item.id}
          data-id={item.id}
          data-selected={item.id === selection.primary || selection.also.includes(item.id) ? "true" : "false"}
          data-x={item.position[0].toFixed(4)}
          data-z={item.position[2].toFixed(4)}
          onClick={(event) => (event.shiftKey ? toggleSelect(item.id) : select(item.id))}
          onContextMenu={(event) => {
            event.preventDefault();
            openContextMenu(item.id);
          }}
        >
          {item.name ?? item.id}
        </li>
      ))}
    </ul>
  );
}

const slots: EditorSlots = { ...editorSlots, fixtureList: Items, objectList: Items };

void startPage({ kind: "editor", root: () => <App slots={slots} /> });
