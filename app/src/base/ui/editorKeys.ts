// Which editor action a key press asks for. Pure: the key, where it comes from and the
// editor's state in, the action out (or none, and the key keeps its default).

export interface KeyPress {
  key: string;
  shiftKey: boolean;
  altKey: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  repeat: boolean;
  /** The key comes from a text field, drop-down list, text area or editable element. */
  fromEditable: boolean;
  /** The key comes from a checkbox, slider, colour field or drop-down list. */
  fromControl: boolean;
}

export interface KeyContext {
  mac: boolean;
  dialogOpen: boolean;
  pointing: boolean;
  placing: boolean;
  sceneEditorOpen: boolean;
  /** Two or more selected. */
  multi: boolean;
  objectSelected: boolean;
  fixtureSelected: boolean;
  hasPrimary: boolean;
}

export type KeyAction =
  | { kind: "escape" }
  | { kind: "undo" }
  | { kind: "redo" }
  | { kind: "duplicate" }
  | { kind: "describe" }
  | { kind: "nudge"; dx: number; dz: number; large: boolean }
  | { kind: "tool"; tool: "translate" | "rotate" }
  | { kind: "focus" }
  | { kind: "identify" }
  | { kind: "remove" }
  | { kind: "showMode" }
  | { kind: "togglePlan" }
  | { kind: "view"; view: "front" | "wide" | "top" | "side" };

/** An action, and whether the key's default is cancelled. */
export interface KeyDecision {
  action: KeyAction | null;
  preventDefault: boolean;
}

const none: KeyDecision = { action: null, preventDefault: false };
const act = (action: KeyAction, preventDefault = false): KeyDecision => ({ action, preventDefault });

const ARROWS: Record<string, [number, number]> = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
const VIEWS: Record<string, "front" | "wide" | "top" | "side"> = { "1": "front", "2": "wide", "3": "top", "4": "side" };

export function decideKey(press: KeyPress, state: KeyContext): KeyDecision {
  const { key } = press;
  if (key === "Escape" && !state.dialogOpen && (state.pointing || (state.sceneEditorOpen && press.fromControl))) {
    return act({ kind: "escape" }, true);
  }
  if (press.fromEditable || state.dialogOpen) return none;
  const command = state.mac ? press.metaKey : press.ctrlKey;
  if (command) {
    const letter = key.toLowerCase();
    if (letter === "z") return act({ kind: press.shiftKey ? "redo" : "undo" }, true);
    if (letter === "y") return act({ kind: "redo" }, true);
    if (letter === "d") return press.repeat || state.sceneEditorOpen ? { action: null, preventDefault: true } : act({ kind: "duplicate" }, true);
    if (letter === "k") return act({ kind: "describe" }, true);
    return none;
  }
  const busyStage = state.placing || state.pointing || state.sceneEditorOpen;
  const arrow = ARROWS[key];
  if (arrow) {
    if (busyStage || !(state.objectSelected || state.multi)) return none;
    return act({ kind: "nudge", dx: arrow[0], dz: arrow[1], large: press.shiftKey }, true);
  }
  if (key === "Delete" || key === "Backspace") {
    if (busyStage || !(state.multi || state.objectSelected || state.fixtureSelected)) return none;
    return act({ kind: "remove" }, true);
  }
  const letter = key.length === 1 ? key.toLowerCase() : key;
  if (press.ctrlKey || press.metaKey) return none;
  if (letter === "w") return act({ kind: "tool", tool: "translate" });
  if (letter === "e") return act({ kind: "tool", tool: "rotate" });
  if (key === "Escape") return act({ kind: "escape" });
  if (letter === "f" && state.hasPrimary) return act({ kind: press.shiftKey ? "focus" : "identify" });
  if (letter === "s" && !press.shiftKey && !press.altKey) return press.repeat ? none : act({ kind: "showMode" });
  if (letter === "p" && !press.shiftKey && !press.altKey) return press.repeat ? none : act({ kind: "togglePlan" });
  const view = VIEWS[key];
  if (view) return act({ kind: "view", view });
  return none;
}

export interface EscapeState {
  pointing: boolean;
  placing: boolean;
  fadePreviewing: boolean;
  sceneOpen: boolean;
  stepOpen: boolean;
  autoloopOpen: boolean;
}

export type EscapeStep = "endPointing" | "cancelPlacing" | "stopFade" | "closeScene" | "closeStep" | "closeAutoloop" | "clearSelection";

/** The first of the Escape chain that applies. */
export function escapeStep(state: EscapeState): EscapeStep {
  if (state.pointing) return "endPointing";
  if (state.placing) return "cancelPlacing";
  if (state.sceneOpen && state.fadePreviewing) return "stopFade";
  if (state.sceneOpen) return "closeScene";
  if (state.stepOpen) return "closeStep";
  if (state.autoloopOpen) return "closeAutoloop";
  return "clearSelection";
}

/** Reads a keyboard event into a key press. */
export function keyPressOf(event: KeyboardEvent, isEditable: (target: EventTarget | null) => boolean): KeyPress {
  const target = event.target as Element | null;
  const control =
    !!target &&
    typeof target.matches === "function" &&
    target.matches('input[type="checkbox"], input[type="range"], input[type="color"], select');
  return {
    key: event.key,
    shiftKey: event.shiftKey,
    altKey: event.altKey,
    ctrlKey: event.ctrlKey,
    metaKey: event.metaKey,
    repeat: event.repeat,
    fromEditable: isEditable(event.target),
    fromControl: control,
  };
}
