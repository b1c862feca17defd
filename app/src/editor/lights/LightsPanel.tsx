// The show's lights, grouped by kind, each with its live swatch, name, patch, flags and
// problems, and buttons to hide or lock it. The host owns the selection and the edits; the
// panel shows them and reports what the user does.
import { memo } from "react";
import { translate, useLanguage } from "../../base/i18n";
import type { FixtureProfile } from "../../library/profile";
import { fixtureLibrary } from "../../library/shared";
import { lightValueSources } from "../../live/lightValues";
import type { FixtureUpdateOffer } from "../../show/fixtureUpdates";
import type { ShowFixture, ShowObject } from "../../show/showDocument";
import { Icon } from "../../base/ui/Icon";
import { useCollapsedGroups } from "../../base/ui/collapsedGroups";
import { useKeyboardList } from "../../base/ui/keyboardList";
import { ListEmpty, ListGroup, ListRow, type ListFlag, type ListRowActions } from "../../base/ui/SidebarList";
import { FixtureUpdateNotices } from "./FixtureUpdateNotices";
import { groupOf, lightGroups, lightsGroupKey, patchText, sharesOneUniverse } from "./lightRows";
import { useLiveSwatches } from "./liveSwatches";
import "./lightsPanel.css";

export interface LightProblem {
  message: string;
  /** Only a note (such as a link to another light), not a fault. */
  note?: boolean;
}

export type LightFlag = ListFlag;

export interface LightsPanelProps {
  lights: readonly ShowFixture[];
  filter: string;
  selectedId: string | null;
  alsoSelected: readonly string[];
  newIds?: ReadonlySet<string>;
  problems?: ReadonlyMap<string, readonly LightProblem[]>;
  objects?: readonly ShowObject[];
  updates?: readonly FixtureUpdateOffer[];
  /** Changes whenever a light goes under test or back to live: the rows' "testing" tags follow it. */
  testerVersion?: number;
  onSelect(id: string): void;
  onSelectRange(ids: string[]): void;
  onToggleSelect(id: string): void;
  onRename(id: string, name: string): void;
  onHover(id: string | null): void;
  onContextMenu(id: string): void;
  onToggle(id: string, flag: LightFlag): void;
  onUpdateFixture(def: FixtureProfile): void;
  onKeepFixture(def: FixtureProfile): void;
}

const categoryOf = (fixtureId: string) => fixtureLibrary.get(fixtureId)?.category;
const footprintOf = (light: ShowFixture) =>
  fixtureLibrary.mode(light.fixtureId, fixtureLibrary.currentModeId(light.fixtureId, light.modeId))?.footprint ?? 1;

export const LightsPanel = memo(function LightsPanel(props: LightsPanelProps) {
  // Kept from re-rendering by memo: the language is read here so that a change of it still is.
  useLanguage();
  const { lights, filter, selectedId } = props;
  const selected = lights.find((light) => light.id === selectedId);
  const collapsed = useCollapsedGroups(selected ? { id: selected.id, key: lightsGroupKey(groupOf(categoryOf(selected.fixtureId))) } : null);
  const swatch = useLiveSwatches(lights);
  const groups = lightGroups(lights, filter, categoryOf);
  const filtering = filter.trim() !== "";
  const isOpen = (key: string) => filtering || !collapsed.isCollapsed(key);
  const order = groups.filter((group) => isOpen(lightsGroupKey(group.key))).flatMap((group) => group.lights.map((light) => light.id));
  const keys = useKeyboardList({
    order,
    current: selectedId,
    onGo: props.onSelect,
    onExtend: props.onSelectRange,
    onRename: props.onRename,
  });
  const showUniverse = !sharesOneUniverse(lights);
  const also = new Set(props.alsoSelected);
  const objectName = (id: string) => {
    const object = props.objects?.find((o) => o.id === id);
    return object?.name || translate("an object");
  };

  const actions: ListRowActions = props;

  const body =
    lights.length === 0 ? (
      <ListEmpty>{translate("No fixtures yet.")}</ListEmpty>
    ) : groups.length === 0 ? (
      <ListEmpty>{translate("No matches.")}</ListEmpty>
    ) : (
      groups.map((group) => {
        const key = lightsGroupKey(group.key);
        return (
          <ListGroup key={group.key} groupKey={group.key} label={group.label} count={group.lights.length} open={isOpen(key)} onToggle={() => collapsed.toggle(key)} prefix="lights">
            {group.lights.map((light) => {
              const problems = props.problems?.get(light.id) ?? [];
              const onlyNotes = problems.every((p) => p.note);
              return (
                <ListRow
                  key={light.id}
                  id={light.id}
                  name={light.name}
                  hidden={!!light.hidden}
                  locked={!!light.locked}
                  selected={light.id === selectedId}
                  alsoSelected={also.has(light.id)}
                  isNew={!!props.newIds?.has(light.id)}
                  keys={keys}
                  actions={actions}
                  prefix="light"
                  lead={<span className="light-swatch" ref={swatch(light)} />}
                  note={light.attach && <span className="light-on muted">{translate("On {0}", { 0: objectName(light.attach.to) })}</span>}
                  tail={
                    <>
                      {lightValueSources.tester?.has(light.id) && (
                        <span className="tag tag-testing" title={translate("Under test: ignores the show")}>
                          {translate("testing")}
                        </span>
                      )}
                      {problems.length > 0 && (
                        <span className={`light-problem${onlyNotes ? "" : " warn"}`} title={problems.map((p) => p.message).join("\n")}>
                          <Icon name={onlyNotes ? "link" : "warn"} size={13} />
                        </span>
                      )}
                      <span className="light-patch">{patchText(light, footprintOf(light), showUniverse)}</span>
                    </>
                  }
                />
              );
            })}
          </ListGroup>
        );
      })
    );

  return (
    <div className="lights-panel">
      <FixtureUpdateNotices updates={props.updates ?? []} onUpdate={props.onUpdateFixture} onKeep={props.onKeepFixture} />
      {body}
    </div>
  );
});
