// The button that shows or hides the sidebar or the inspector.
import { translate } from "../../base/i18n";
import { Icon } from "../../base/ui/Icon";

export function PanelToggle({ panel, shown, onToggle }: { panel: "sidebar" | "inspector"; shown: boolean; onToggle: () => void }) {
  const sidebar = panel === "sidebar";
  const title = sidebar
    ? shown ? translate("Hide Sidebar") : translate("Show Sidebar")
    : shown ? translate("Hide Inspector") : translate("Show Inspector");
  return (
    <button
      type="button"
      className="ghost icon-only panel-toggle"
      aria-pressed={shown}
      title={title}
      aria-label={sidebar ? translate("Sidebar") : translate("Inspector")}
      onClick={onToggle}
    >
      <Icon name={panel} />
    </button>
  );
}
