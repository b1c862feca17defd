// The floor plan's tools in the stage toolbar: the three layer switches, the label choice,
// measure mode, the arranging menu and the PDF export.
import { translatable, translate } from "../../base/i18n/translate";
import { fixtureLibrary } from "../../library/shared";
import { Icon, type IconName } from "../../base/ui/Icon";
import type { EditorContext } from "../../slots/editorSlots";
import { usePopover } from "../../base/ui/usePopover";
import { byPlatform } from "../../base/bridge/platform";
import { alignItems, ALIGN_MINIMUM, applyArrangement, arrangeableItems, distributeItems, distributionOrder, type AlignOperation, type ArrangedPlace, type WallSide } from "../../show/editing/arranging";
import { roomOf } from "../../show/space";
import { effectiveSpace } from "../../show/spaces/spaceEdit";
import { setPlanSettings, toggleLayer, usePlanSettings, type LabelChoice, type PlanLayerName } from "../../show/plan/planSettings";
import { setPlanMeasure, usePlanMeasure } from "./planMeasureMode";
import { setPlanPicking, usePlanPicking, type PlanPicking } from "./planPicking";

const LAYERS: readonly [PlanLayerName, string, IconName][] = [
  ["fixtures", translatable("Fixtures"), "layerFixtures"],
  ["furniture", translatable("Furniture"), "layerFurniture"],
  ["structure", translatable("Structure"), "layerStructure"],
];

const LABEL_CHOICES: readonly [LabelChoice, string][] = [
  ["both", translatable("Names and addresses")],
  ["address", translatable("Addresses")],
  ["none", translatable("No labels")],
];

const ALIGN: readonly [AlignOperation, string, IconName][] = [
  ["left", translatable("Align Left"), "alignLeft"],
  ["center", translatable("Align Centers"), "alignCenter"],
  ["right", translatable("Align Right"), "alignRight"],
  ["back", translatable("Align Back"), "alignBack"],
  ["middle", translatable("Align Middle"), "alignMiddle"],
  ["front", translatable("Align Front"), "alignFront"],
  ["across", translatable("Space Evenly Across"), "spaceAcross"],
  ["depth", translatable("Space Evenly in Depth"), "spaceDepth"],
];

export interface PlanToolsProps {
  context: EditorContext;
  onExport?: () => void;
}

export function PlanTools({ context, onExport }: PlanToolsProps) {
  const settings = usePlanSettings();
  const measure = usePlanMeasure();
  return (
    <div className="plan-tools">
      <div role="group" aria-label={translate("Layers")}>
        {LAYERS.map(([layer, label, icon]) => (
          <button key={layer} type="button" aria-pressed={!settings.hidden.includes(layer)} aria-label={translate(label)} title={translate(label)} onClick={() => toggleLayer(layer)}>
            <Icon name={icon} />
          </button>
        ))}
      </div>
      <select aria-label={translate("Labels")} value={settings.labels} onChange={(event) => setPlanSettings({ labels: event.target.value as LabelChoice })}>
        {LABEL_CHOICES.map(([value, label]) => (
          <option key={value} value={value}>
            {translate(label)}
          </option>
        ))}
      </select>
      <button
        type="button"
        aria-pressed={measure}
        aria-label={translate("Measure")}
        title={translate("Show measures (hold {keys})", { keys: byPlatform("⌥", "Alt") })}
        onClick={() => setPlanMeasure(!measure)}
      >
        <Icon name="ruler" />
      </button>
      <ArrangeMenu context={context} />
      {onExport && (
        <button type="button" aria-label={translate("Export Floor Plan as PDF…")} title={translate("Export Floor Plan as PDF…")} onClick={onExport}>
          <Icon name="download" />
        </button>
      )}
    </div>
  );
}

const PICKED_TARGETS: readonly [Exclude<PlanPicking, null>, string][] = [
  ["line", translatable("Distribute Along a Line")],
  ["object", translatable("Distribute Around an Object")],
];

const WALLS: readonly [WallSide, string, "backWall" | "leftWall" | "rightWall" | "frontWall"][] = [
  ["back", translatable("Back wall"), "backWall"],
  ["left", translatable("Left wall"), "leftWall"],
  ["right", translatable("Right wall"), "rightWall"],
  ["front", translatable("Front wall"), "frontWall"],
];

function ArrangeMenu({ context }: { context: EditorContext }) {
  const { open, setOpen, root } = usePopover();
  const picking = usePlanPicking();
  const { document, selection } = context;
  const ids = new Set([selection.primary, ...selection.also].filter((id): id is string => !!id));
  const items = arrangeableItems(document.show, ids, fixtureLibrary);
  const room = roomOf(effectiveSpace(document.show));
  const apply = (places: Iterable<readonly [string, ArrangedPlace]>) => document.commit((show) => applyArrangement(fixtureLibrary, show, places));
  const align = (operation: AlignOperation) => {
    setOpen(false);
    const places = alignItems(items, operation);
    if (places.size > 0) apply([...places].map(([id, [x, z]]) => [id, { x, z }] as const));
  };
  // A line or an object is picked on the plan, which then distributes the selection.
  const pick = (target: Exclude<PlanPicking, null>) => {
    setOpen(false);
    setPlanPicking(target);
  };
  const alongWall = (wall: WallSide) => {
    setOpen(false);
    const places = distributeItems(distributionOrder(document.show, items.map((i) => i.id)), { kind: "wall", wall, room });
    if (places) apply(places);
  };
  return (
    <div className="plan-arrange" ref={root}>
      <button
        type="button"
        aria-label={translate("Arrange")}
        title={translate("Arrange the selection")}
        aria-haspopup="menu"
        aria-expanded={open}
        aria-pressed={picking !== null}
        onClick={() => setOpen(!open)}
      >
        <Icon name="distribute" />
      </button>
      {open && (
        <div className="menu popover plan-arrange-menu" role="menu">
          {ALIGN.map(([operation, label, icon]) => (
            <button key={operation} type="button" role="menuitem" className="menu-item" disabled={items.length < ALIGN_MINIMUM[operation]} onClick={() => align(operation)}>
              <Icon name={icon} />
              {translate(label)}
            </button>
          ))}
          {PICKED_TARGETS.map(([target, label]) => (
            <button key={target} type="button" role="menuitem" className="menu-item" disabled={items.length < 2} onClick={() => pick(target)}>
              <Icon name="distribute" />
              {translate(label)}
            </button>
          ))}
          <div className="menu-heading">{translate("Distribute Along a Wall")}</div>
          {WALLS.filter(([, , flag]) => room[flag]).map(([wall, label]) => (
            <button key={wall} type="button" role="menuitem" className="menu-item" disabled={items.length < 2} onClick={() => alongWall(wall)}>
              <Icon name="distribute" />
              {translate(label)}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
