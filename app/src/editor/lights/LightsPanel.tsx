// The show's lights, grouped by kind, each with its live swatch, name, patch, flags and
// problems, and buttons to hide or lock it. The host owns the selection and the edits; the
// panel shows them and reports what the user does.
import { memo, useRef, type MouseEvent } from "react";
import { translate, useLanguage } from "../../base/i18n";
import type { FixtureProfile } from "../../library/profile";
import { fixtureLibrary } from "../../library/shared";
import { lightValueSources } from "../../live/lightValues";
import type { FixtureUpdateOffer } from "../../show/fixtureUpdates";
import type { ShowFixture, ShowObject } from "../../show/showDocument";
import { Icon } from "../../base/ui/Icon";
import { useCollapsedGroups } from "./collapsedGroups";
import { FixtureUpdateNotices } from "./FixtureUpdateNotices";
import { RenameBox, useKeyboardList } from "./keyboardList";
import { groupOf, lightGroups, lightsGroupKey, patchText, sharesOneUniverse } from "./lightRows";
import { useLiveSwatches } from "./liveSwatches";
import "./lightsPanel.css";

export interface LightProblem {
  message: string;
  /** Only a note (such as a link to another light), not a fault. */
  note?: boolean;
}

export type LightFlag = "hidden" | "locked";

export interface LightsPanelProps {
  lights: readonly ShowFixture[];
  filter: string;
  selectedId: string | null;
  alsoSelected: readonly string[];
  newIds?: ReadonlySet<string>;
  problems?: ReadonlyMap<string, readonly LightProblem[]>;
  objects?: readonly ShowObject[];
  updates?: readonly FixtureUpdateOffer[];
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
  const menuOpening = useRef(false);
  const objectName = (id: string) => {
    const object = props.objects?.find((o) => o.id === id);
    return object?.name || translate("an object");
  };

  const body =
    lights.length === 0 ? (
      <p className="lights-empty muted">{translate("No fixtures yet.")}</p>
    ) : groups.length === 0 ? (
      <p className="lights-empty muted">{translate("No matches.")}</p>
    ) : (
      groups.map((group) => {
        const key = lightsGroupKey(group.key);
        const open = isOpen(key);
        return (
          <section key={group.key} className="lights-group" data-group={group.key}>
            <button type="button" className="lights-group-head" aria-expanded={open} onClick={() => collapsed.toggle(key)}>
              <span className="lights-group-label">{group.label}</span>
              <span className="lights-group-count">{group.lights.length}</span>
              <span className="lights-group-toggle">{open ? translate("Collapse") : translate("Expand")}</span>
            </button>
            {open && (
              <ul className="lights-rows" role="listbox" aria-label={group.label} aria-multiselectable>
                {group.lights.map((light) => {
                  const problems = props.problems?.get(light.id) ?? [];
                  const onlyNotes = problems.every((p) => p.note);
                  const onRow = (event: MouseEvent) => {
                    if (event.shiftKey || event.ctrlKey || event.metaKey) props.onToggleSelect(light.id);
                    else props.onSelect(light.id);
                  };
                  const classes = [
                    "light-row",
                    light.id === selectedId && "selected",
                    also.has(light.id) && "also-selected",
                    light.hidden && "dimmed",
                    props.newIds?.has(light.id) && "new",
                  ];
                  return (
                    <li
                      key={light.id}
                      role="option"
                      aria-selected={light.id === selectedId || also.has(light.id)}
                      className={classes.filter(Boolean).join(" ")}
                      data-id={light.id}
                      {...keys.rowProps(light.id)}
                      onClick={onRow}
                      onDoubleClick={() => keys.startRename(light.id)}
                      onContextMenu={(event) => {
                        event.preventDefault();
                        menuOpening.current = true;
                        props.onContextMenu(light.id);
                      }}
                      onMouseEnter={() => {
                        menuOpening.current = false;
                        props.onHover(light.id);
                      }}
                      onMouseLeave={() => {
                        if (!menuOpening.current) props.onHover(null);
                      }}
                    >
                      <span className="light-swatch" ref={swatch(light)} />
                      {keys.renaming === light.id ? (
                        <RenameBox
                          name={light.name}
                          label={translate("Name")}
                          onCommit={(name) => props.onRename(light.id, name)}
                          onEnd={(focusRow) => keys.endRename(light.id, focusRow)}
                        />
                      ) : (
                        <span className="light-name">{light.name}</span>
                      )}
                      {light.attach && <span className="light-on muted">{translate("On {0}", { 0: objectName(light.attach.to) })}</span>}
                      {light.hidden && <span className="tag">{translate("Hidden")}</span>}
                      {light.locked && <span className="tag">{translate("Locked")}</span>}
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
                      <button
                        type="button"
                        className="light-button"
                        tabIndex={-1}
                        aria-label={light.hidden ? translate("Show {0}", { 0: light.name }) : translate("Hide {0}", { 0: light.name })}
                        title={light.hidden ? translate("Unhide") : translate("Hide")}
                        onClick={(event) => {
                          event.stopPropagation();
                          props.onToggle(light.id, "hidden");
                        }}
                      >
                        <Icon name={light.hidden ? "show" : "eye"} size={13} />
                      </button>
                      <button
                        type="button"
                        className="light-button"
                        tabIndex={-1}
                        aria-label={light.locked ? translate("Unlock {0}", { 0: light.name }) : translate("Lock {0}", { 0: light.name })}
                        title={light.locked ? translate("Unlock position") : translate("Lock position")}
                        onClick={(event) => {
                          event.stopPropagation();
                          props.onToggle(light.id, "locked");
                        }}
                      >
                        <Icon name={light.locked ? "lock" : "unlock"} size={13} />
                      </button>
                    </li>
                  );
                })}
              </ul>
            )}
          </section>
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
