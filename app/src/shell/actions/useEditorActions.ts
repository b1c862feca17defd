// The editor's actions on the show: the keyboard shortcuts, removing, duplicating and
// nudging, and the right-click menus of fixtures, objects and selections. Every edit goes
// through the show document's history; nudges of one selection share a merge key, so a
// held arrow is one undo step.
import { useCallback, useEffect, useRef, useState } from "react";
import { translate } from "../../base/i18n";
import type { ShowDocument } from "../../show/showDocument";
import type { ShowDocumentHandle } from "../../show/document/useShowDocument";
import { showContextMenu as nativeContextMenu, type ContextMenuItem } from "../../base/bridge/contextMenu";
import { byPlatform, isEditableTarget } from "../../base/bridge/platform";
import type { Selection } from "../../slots/editorSlots";
import type { ShowToast } from "../../slots/editorSlots";
import { nudgeSteps, useUnits } from "../../base/units/units";
import { fixtureMenu, objectMenu, selectionMenu } from "./contextMenus";
import { decideKey, escapeStep, keyPressOf, type EscapeState, type EscapeStep, type KeyAction } from "../../base/ui/editorKeys";
import { removeSelection, type RemovalItem } from "./removal";
import { multiSelection, noSelection, prune } from "../../show/selection";
import { landedOperations, type ShowOperations } from "../../show/editing/showOperations";

export type Tool = "translate" | "rotate";

export interface EditorActionsOptions {
  document: Pick<ShowDocumentHandle, "show" | "loaded" | "commit" | "undo" | "redo">;
  selection: Selection;
  setSelection(selection: Selection): void;
  showToast: ShowToast;
  dialogOpen: boolean;
  enterShowMode(): void;
  togglePlan(): void;
  moveCamera(view: string): void;
  openDescribe?: () => void;
  /** The array dialog of the selected object. */
  openArray?: () => void;
  /** Takes a light off the live DMX to drive its channels by hand (when the tester exists). */
  testChannels?: (id: string) => void;
  operations?: ShowOperations;
  showContextMenu?: (items: readonly ContextMenuItem[], onPick: (id: string) => void) => void;
  /** Placing, pointing and the open scene or autoloop, for the Escape chain (none of them yet). */
  modes?: EscapeState;
  onEscapeStep?: (step: EscapeStep) => void;
}

const noModes: EscapeState = { pointing: false, placing: false, fadePreviewing: false, sceneOpen: false, stepOpen: false, autoloopOpen: false };

interface Found {
  kind: "fixture" | "object";
  hidden?: boolean;
  locked?: boolean;
  name: string;
}

function find(show: ShowDocument, id: string): Found | null {
  const fixture = show.fixtures.find((f) => f.id === id);
  if (fixture) return { kind: "fixture", hidden: fixture.hidden, locked: fixture.locked, name: fixture.name };
  const object = show.objects?.find((o) => o.id === id);
  if (object) return { kind: "object", hidden: object.hidden, locked: object.locked, name: object.name ?? object.kind };
  return null;
}

export function useEditorActions(options: EditorActionsOptions) {
  const { document, selection, setSelection, showToast } = options;
  const operations = options.operations ?? landedOperations;
  const units = useUnits();
  const [tool, setTool] = useState<Tool>("translate");
  const [identify, setIdentify] = useState({ id: null as string | null, counter: 0 });
  const [focus, setFocus] = useState({ id: null as string | null, counter: 0 });
  const show = document.show;
  const exists = useCallback((id: string) => find(show, id) !== null, [show]);

  // A primary that disappears (undo, delete) is cleared; missing ids leave the selection.
  useEffect(() => {
    const pruned = prune(selection, exists);
    if (pruned !== selection) setSelection(pruned);
  }, [selection, exists, setSelection]);

  const undoKeys = byPlatform("⌘Z", "Ctrl+Z");
  const multi = multiSelection(selection, exists);
  const primary = selection.primary !== null ? find(show, selection.primary) : null;

  const remove = useCallback(
    (ids: readonly string[]) => {
      if (ids.length >= 2) {
        const items: RemovalItem[] = ids.flatMap((id) => {
          const found = find(show, id);
          return found ? [{ id, kind: found.kind, locked: !!found.locked }] : [];
        });
        const outcome = removeSelection(items, undoKeys);
        if ("refused" in outcome) return showToast(outcome.refused);
        document.commit((s) => operations.remove(s, new Set(outcome.remove)));
        setSelection(noSelection);
        return showToast(outcome.message);
      }
      const id = ids[0];
      const found = id !== undefined ? find(show, id) : null;
      if (!found || found.locked) return;
      document.commit((s) => operations.remove(s, new Set([id])));
      setSelection(noSelection);
      showToast(translate("Removed {0}. Undo with {keys}.", { 0: found.name, keys: undoKeys }));
    },
    [show, undoKeys, document, operations, setSelection, showToast],
  );

  const duplicate = useCallback(
    (ids: readonly string[]) => {
      if (ids.length === 0) return;
      const copied = operations.duplicate(show, ids);
      if (!copied) {
        const only = ids.length === 1 ? find(show, ids[0]) : null;
        return showToast(
          only ? translate("No free channels for a copy of {0}.", { 0: only.name }) : translate("No free channels for copies of these fixtures."),
        );
      }
      document.commit(() => copied.show);
      setSelection({ primary: copied.copies[0] ?? null, also: copied.copies.slice(1) });
    },
    [show, operations, document, setSelection, showToast],
  );

  const nudge = useCallback(
    (dx: number, dz: number, large: boolean) => {
      const steps = nudgeSteps(units);
      const step = large ? steps.large : steps.small;
      if (multi.length >= 2) {
        document.commit((s) => operations.nudge(s, multi, dx * step, dz * step), `nudge:${multi.join(",")}`);
        return;
      }
      if (primary?.kind !== "object" || primary.locked || primary.hidden || selection.primary === null) return;
      const id = selection.primary;
      document.commit((s) => operations.nudge(s, [id], dx * step, dz * step), `nudge:${id}`);
    },
    [units, multi, primary, selection.primary, document, operations],
  );

  const run = useCallback(
    (action: KeyAction) => {
      switch (action.kind) {
        case "undo":
          return document.undo();
        case "redo":
          return document.redo();
        case "duplicate":
          return duplicate(multi.length >= 2 ? multi : selection.primary !== null ? [selection.primary] : []);
        case "describe":
          return options.openDescribe?.();
        case "nudge":
          return nudge(action.dx, action.dz, action.large);
        case "tool":
          return setTool(action.tool);
        case "escape": {
          const step = escapeStep(options.modes ?? noModes);
          if (step === "clearSelection") setSelection(noSelection);
          else options.onEscapeStep?.(step);
          return;
        }
        case "focus":
          setFocus((held) => ({ id: selection.primary, counter: held.counter + 1 }));
          return setSelection({ primary: selection.primary, also: [] });
        case "identify":
          return setIdentify((held) => ({ id: selection.primary, counter: held.counter + 1 }));
        case "remove":
          return remove(multi.length >= 2 ? multi : selection.primary !== null ? [selection.primary] : []);
        case "showMode":
          return options.enterShowMode();
        case "togglePlan":
          return options.togglePlan();
        case "view":
          return options.moveCamera(action.view);
      }
    },
    [document, duplicate, multi, selection.primary, nudge, remove, setSelection, options],
  );

  const keyState = { dialogOpen: options.dialogOpen, multi: multi.length >= 2, primary, modes: options.modes ?? noModes };
  const latest = useRef({ run, state: keyState });
  latest.current = { run, state: keyState };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const { run, state } = latest.current;
      const decision = decideKey(keyPressOf(event, isEditableTarget), {
        mac: byPlatform(true, false),
        dialogOpen: state.dialogOpen,
        pointing: state.modes.pointing,
        placing: state.modes.placing,
        sceneEditorOpen: state.modes.sceneOpen || state.modes.autoloopOpen,
        multi: state.multi,
        objectSelected: state.primary?.kind === "object",
        fixtureSelected: state.primary?.kind === "fixture",
        hasPrimary: state.primary !== null,
      });
      if (decision.preventDefault) event.preventDefault();
      if (decision.action) run(decision.action);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  /** A right-click on a list row or the stage. */
  const openContextMenu = useCallback(
    (id: string) => {
      const menu = options.showContextMenu ?? nativeContextMenu;
      if (multi.includes(id)) {
        const items = multi.map((m) => find(show, m)).filter((f): f is Found => f !== null);
        return menu(selectionMenu(items), (pick) => {
          if (pick === "hide") document.commit((s) => operations.setFlag(s, multi, "hidden", !items.every((i) => i.hidden)));
          if (pick === "lock") document.commit((s) => operations.setFlag(s, multi, "locked", !items.every((i) => i.locked)));
          if (pick === "duplicate") duplicate(multi);
          if (pick === "delete") remove(multi);
        });
      }
      const found = find(show, id);
      if (!found) return;
      setSelection({ primary: id, also: [] });
      const items =
        found.kind === "fixture"
          ? fixtureMenu(found, { canTest: !!options.testChannels, mirrored: false })
          : objectMenu(found, { offCentre: false, groupSize: 0, canArray: !!options.openArray });
      menu(items, (pick) => {
        if (pick === "focus") setFocus((held) => ({ id, counter: held.counter + 1 }));
        if (pick === "hide") document.commit((s) => operations.setFlag(s, [id], "hidden", !found.hidden));
        if (pick === "lock") document.commit((s) => operations.setFlag(s, [id], "locked", !found.locked));
        if (pick === "duplicate") duplicate([id]);
        if (pick === "array") options.openArray?.();
        if (pick === "test") options.testChannels?.(id);
        if (pick === "delete") remove([id]);
      });
    },
    [options.showContextMenu, options.openArray, options.testChannels, multi, show, document, operations, duplicate, remove, setSelection],
  );

  return { tool, setTool, identify, focus, remove, duplicate, nudge, openContextMenu };
}
