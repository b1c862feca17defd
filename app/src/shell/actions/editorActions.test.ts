import { describe, expect, it } from "vitest";
import { decideKey, escapeStep, type KeyContext, type KeyPress } from "../../base/ui/editorKeys";
import { removeSelection } from "./removal";
import { toggle, multiSelection } from "../../show/selection";
import { arrangePoint, placePoint } from "../../show/editing/showOperations";

const press = (key: string, more: Partial<KeyPress> = {}): KeyPress => ({
  key,
  shiftKey: false,
  altKey: false,
  ctrlKey: false,
  metaKey: false,
  repeat: false,
  fromEditable: false,
  fromControl: false,
  ...more,
});
const idle: KeyContext = { mac: false, dialogOpen: false, pointing: false, placing: false, sceneEditorOpen: false, multi: false, objectSelected: false, fixtureSelected: false, hasPrimary: false };
const action = (p: KeyPress, state: Partial<KeyContext> = {}) => decideKey(p, { ...idle, ...state }).action;

describe("removing a selection", () => {
  it("keeps locked items and counts what went", () => {
    const outcome = removeSelection(
      [
        { id: "a", kind: "fixture", locked: false },
        { id: "b", kind: "fixture", locked: true },
        { id: "c", kind: "fixture", locked: false },
      ],
      "Ctrl+Z",
    );
    expect(outcome).toEqual({ remove: ["a", "c"], message: "Removed 2 fixtures (1 locked stayed). Undo with Ctrl+Z." });
  });

  it.each<[string, Array<{ kind: "fixture" | "object"; locked: boolean }>, string]>([
    ["objects only", [{ kind: "object", locked: false }, { kind: "object", locked: false }], "Removed 2 objects. Undo with ⌘Z."],
    ["both", [{ kind: "fixture", locked: false }, { kind: "object", locked: false }], "Removed 1 fixtures and 1 objects. Undo with ⌘Z."],
    ["all locked fixtures", [{ kind: "fixture", locked: true }, { kind: "object", locked: true }], "Everything selected is locked. Unlock it to remove it."],
    ["all locked objects", [{ kind: "object", locked: true }, { kind: "object", locked: true }], "Those objects are locked. Unlock them to remove them."],
  ])("%s", (_, items, text) => {
    const outcome = removeSelection(items.map((item, n) => ({ ...item, id: String(n) })), "⌘Z");
    expect("message" in outcome ? outcome.message : outcome.refused).toBe(text);
  });
});

describe("editor keys", () => {
  it("nudges only an object or a multi-selection, the large step with Shift", () => {
    expect(action(press("ArrowLeft"), { fixtureSelected: true, hasPrimary: true })).toBeNull();
    expect(action(press("ArrowLeft"), { objectSelected: true })).toEqual({ kind: "nudge", dx: -1, dz: 0, large: false });
    expect(action(press("ArrowDown", { shiftKey: true }), { multi: true })).toEqual({ kind: "nudge", dx: 0, dz: 1, large: true });
    expect(action(press("ArrowUp"), { multi: true, placing: true })).toBeNull();
  });

  it("leaves typing alone: a 2 in a text field is text, on the stage the wide view", () => {
    expect(decideKey(press("2", { fromEditable: true }), idle)).toEqual({ action: null, preventDefault: false });
    expect(action(press("2"))).toEqual({ kind: "view", view: "wide" });
    expect(action(press("2"), { dialogOpen: true })).toBeNull();
  });

  it("duplicates once for a held Ctrl+D and undoes with the platform's key", () => {
    expect(action(press("d", { ctrlKey: true }))).toEqual({ kind: "duplicate" });
    expect(decideKey(press("d", { ctrlKey: true, repeat: true }), idle)).toEqual({ action: null, preventDefault: true });
    expect(action(press("Z", { ctrlKey: true, shiftKey: true }))).toEqual({ kind: "redo" });
    expect(action(press("z", { metaKey: true }))).toBeNull();
    expect(action(press("z", { metaKey: true }), { mac: true })).toEqual({ kind: "undo" });
    expect(action(press("s", { repeat: true }))).toBeNull();
  });

  it("runs the Escape chain in its order", () => {
    const none = { pointing: false, placing: false, fadePreviewing: false, sceneOpen: false, stepOpen: false, autoloopOpen: false };
    expect(escapeStep({ ...none, pointing: true, placing: true })).toBe("endPointing");
    expect(escapeStep({ ...none, placing: true, sceneOpen: true })).toBe("cancelPlacing");
    expect(escapeStep({ ...none, sceneOpen: true, fadePreviewing: true })).toBe("stopFade");
    expect(escapeStep({ ...none, sceneOpen: true, stepOpen: true })).toBe("closeScene");
    expect(escapeStep({ ...none, stepOpen: true, autoloopOpen: true })).toBe("closeStep");
    expect(escapeStep({ ...none, autoloopOpen: true })).toBe("closeAutoloop");
    expect(escapeStep(none)).toBe("clearSelection");
    // From a slider inside an open scene editor, Escape is taken before the field keeps it.
    expect(decideKey(press("Escape", { fromEditable: true, fromControl: true }), { ...idle, sceneEditorOpen: true })).toEqual({ action: { kind: "escape" }, preventDefault: true });
  });
});

describe("show edits", () => {
  it("places a click on the 5 cm grid and arranges turns into (−180, 180]", () => {
    expect(placePoint(1.23, -0.51)).toEqual([1.25, -0.5]);
    expect(arrangePoint(0.123456, -2, 190.2)).toEqual({ x: 0.1235, z: -2, turn: -170 });
    expect(arrangePoint(0, 0, -180).turn).toBe(180);
  });

  it("toggles like the show model: the first of the rest takes over a dropped primary", () => {
    let selection = toggle({ primary: null, also: [] }, "a");
    selection = toggle(toggle(selection, "b"), "c");
    expect(selection).toEqual({ primary: "a", also: ["b", "c"] });
    expect(toggle(selection, "a")).toEqual({ primary: "b", also: ["c"] });
    expect(multiSelection({ primary: "a", also: ["gone"] }, (id) => id === "a")).toEqual([]);
  });
});
