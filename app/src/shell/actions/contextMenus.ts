// The right-click menus of a fixture, an object and a multi-selection.
import { translate } from "../../base/i18n";
import type { ContextMenuItem } from "../../base/bridge/contextMenu";

export function fixtureMenu(fixture: { hidden?: boolean; locked?: boolean }, options: { canTest: boolean; mirrored: boolean }): ContextMenuItem[] {
  return [
    { id: "focus", label: translate("Focus") },
    { id: "test", label: translate("Test Channels"), enabled: options.canTest },
    "separator",
    { id: "hide", label: fixture.hidden ? translate("Unhide Fixture") : translate("Hide Fixture") },
    { id: "lock", label: fixture.locked ? translate("Unlock Position") : translate("Lock Position") },
    "separator",
    { id: "duplicate", label: translate("Duplicate") },
    ...(options.mirrored ? [{ id: "other-side", label: translate("Copy to Other Side") }] : []),
    "separator",
    { id: "delete", label: translate("Delete"), enabled: !fixture.locked },
  ];
}

export function objectMenu(
  object: { hidden?: boolean; locked?: boolean },
  options: { offCentre: boolean; groupSize: number; canArray: boolean },
): ContextMenuItem[] {
  return [
    { id: "hide", label: object.hidden ? translate("Unhide Object") : translate("Hide Object") },
    { id: "lock", label: object.locked ? translate("Unlock Position") : translate("Lock Position") },
    "separator",
    { id: "duplicate", label: translate("Duplicate") },
    ...(options.offCentre ? [{ id: "other-side", label: translate("Copy to Other Side") }] : []),
    ...(options.canArray ? [{ id: "array", label: translate("Array…") }] : []),
    ...(options.groupSize > 1 ? [{ id: "group", label: translate("Select Its {0}", { 0: options.groupSize }) }] : []),
    "separator",
    { id: "delete", label: translate("Delete"), enabled: !object.locked },
  ];
}

export function selectionMenu(items: ReadonlyArray<{ hidden?: boolean; locked?: boolean }>): ContextMenuItem[] {
  const allHidden = items.every((item) => item.hidden);
  const allLocked = items.every((item) => item.locked);
  return [
    { id: "hide", label: allHidden ? translate("Unhide Selection") : translate("Hide Selection") },
    { id: "lock", label: allLocked ? translate("Unlock Selection") : translate("Lock Selection") },
    "separator",
    { id: "duplicate", label: translate("Duplicate") },
    "separator",
    { id: "delete", label: translate("Delete Selection"), enabled: !allLocked },
  ];
}
