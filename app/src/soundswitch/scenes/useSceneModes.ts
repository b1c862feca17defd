// The editor root's side of the Scenes tab: the list's kind (kept across reloads), what the
// Escape chain and the stage need to know of the open item, and what Escape does to it.
import { useCallback, useState, useSyncExternalStore } from "react";
import type { EscapeState, EscapeStep } from "../../base/ui/editorKeys";
import type { ScenesKind } from "../../slots/editorSlots";
import { autoloopPlayer, scenePlayer } from "../players/pagePlayers";
import { readScenesKind, writeScenesKind } from "./scenesKind";
import { sceneSession, useSceneSession, type Previewing } from "./sceneSession";

// The previewed autoloop's place, read by the top bar every frame.
const autoloopClock = {
  get beats(): number {
    return autoloopPlayer.beats();
  },
  position: (): number => autoloopPlayer.position(),
};

export interface SceneModes {
  scenesKind: ScenesKind;
  setScenesKind(kind: ScenesKind): void;
  modes: Omit<EscapeState, "placing">;
  /** A scene or an autoloop is open: the stage shows no handles. */
  editing: boolean;
  /** An editor's dialog or menu is open: the window's keys stay quiet. */
  dialogOpen: boolean;
  /** A scene or step is open and the show has moving heads to point. */
  canPoint: boolean;
  /** Raised each time an edit wants the 3D stage in view. */
  stageWanted: number;
  /** What the stage previews instead of live DMX, and the autoloop player's clock for its bars. */
  previewing: Previewing | null;
  autoloopClock: typeof autoloopClock;
  /** Runs the Escape step when it is the open item's; false when it is not. */
  escape(step: EscapeStep): boolean;
}

export function useSceneModes(clearSelection: () => void): SceneModes {
  const session = useSceneSession();
  const [scenesKind, setKind] = useState<ScenesKind>(readScenesKind);
  const fadePreviewing = useSyncExternalStore(
    (fn) => scenePlayer.subscribe(fn),
    () => scenePlayer.fading(),
  );
  const setScenesKind = useCallback(
    (kind: ScenesKind) => {
      setKind(kind);
      writeScenesKind(kind);
      const open = sceneSession.snapshot().open;
      if (open && (open.kind === "scene") !== (kind === "scenes")) {
        sceneSession.close();
        clearSelection();
      }
    },
    [clearSelection],
  );
  const escape = (step: EscapeStep): boolean => {
    switch (step) {
      case "endPointing":
        sceneSession.setPointing(false);
        return true;
      case "stopFade":
        scenePlayer.stopFade();
        return true;
      case "closeScene":
      case "closeAutoloop":
        sceneSession.close();
        clearSelection();
        return true;
      case "closeStep":
        sceneSession.openStep(null);
        clearSelection();
        return true;
      default:
        return false;
    }
  };
  const open = session.open;
  return {
    scenesKind,
    setScenesKind,
    modes: {
      pointing: session.pointing,
      fadePreviewing,
      sceneOpen: open?.kind === "scene",
      stepOpen: open?.kind === "autoloop" && open.stepId !== null,
      autoloopOpen: open?.kind === "autoloop",
    },
    editing: open !== null,
    dialogOpen: session.dialogOpen,
    canPoint: session.pointable,
    stageWanted: session.stageWanted,
    previewing: session.previewing,
    autoloopClock,
    escape,
  };
}
