// The "More" menu, for windows without a native menu bar: settings, the guide, the floor
// plan's PDF and problem reports. An item whose handler is not given is left out.
import { translate } from "../../base/i18n";
import { Icon } from "../../base/ui/Icon";
import { usePopover } from "../../base/ui/usePopover";

export interface MoreMenuProps {
  onSettings?: () => void;
  onGetStarted?: () => void;
  onExportPlanPdf?: () => void;
  onReport?: () => void;
  onOpenChange?: (open: boolean) => void;
}

export function MoreMenu({ onSettings, onGetStarted, onExportPlanPdf, onReport, onOpenChange }: MoreMenuProps) {
  const { open, setOpen, root } = usePopover(onOpenChange);
  const items: Array<{ label: string; title?: string; run?: () => void }> = [
    { label: translate("Settings…"), run: onSettings },
    { label: translate("Get Started"), run: onGetStarted },
    { label: translate("Export Floor Plan as PDF…"), run: onExportPlanPdf },
    { label: translate("Report a Problem…"), title: translate("Tell us what went wrong"), run: onReport },
  ];
  const offered = items.filter((item) => item.run !== undefined);
  if (offered.length === 0) return null;
  return (
    <div className="popover-anchor" ref={root}>
      <button type="button" className="ghost icon-only" title={translate("More")} aria-label={translate("More")} aria-haspopup="menu" aria-expanded={open} onClick={() => setOpen(!open)}>
        <Icon name="more" />
      </button>
      {open && (
        <div className="menu popover align-end" role="menu">
          {offered.map((item) => (
            <button
              key={item.label}
              type="button"
              role="menuitem"
              className="menu-item"
              title={item.title}
              onClick={() => {
                setOpen(false);
                item.run?.();
              }}
            >
              {item.label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
