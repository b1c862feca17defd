// What the Scenes tab has open, page-wide: at most one scene, or one autoloop with at most
// one open step; whether the heads are being pointed on the stage; the arrangement of pointed
// heads; the live SoundSwitch read and the head warnings of the open item. The sidebar, the
// inspector, the stage and the Escape key all read it here.
import { useSyncExternalStore } from "react";
import type { SpreadId } from "../../render/aiming/spreads";
import { Subscribers } from "../../base/localStore";
import type { LiveSoundSwitch } from "../project/liveSoundSwitch";
import type { LastArrangement } from "./scenePoints";

export type OpenItem =
  | { kind: "scene"; id: string }
  | { kind: "autoloop"; id: string; stepId: string | null };

export type HeadWarning = "unreachable" | "pastRange";
/** Show fixture id to the head's warning, as the stage reports it for the open scene or step. */
export type HeadWarnings = ReadonlyMap<string, HeadWarning>;

export const NO_LIVE_READ: LiveSoundSwitch = { channels: new Map(), categories: new Map(), positions: null, read: null, reading: false };

export interface SessionState {
  open: OpenItem | null;
  pointing: boolean;
  arrangement: SpreadId;
  live: LiveSoundSwitch;
  warnings: HeadWarnings;
  /** An editor's dialog or menu is open: the window's keys stay quiet. */
  dialogOpen: boolean;
  /** The open scene or step can point heads (the show has some): the stage offers its tool. */
  pointable: boolean;
  /** Raised each time an edit wants the 3D stage in view (the floor plan gives way). */
  stageWanted: number;
  /** What the stage previews instead of live DMX: the open scene's or autoloop's name. */
  previewing: Previewing | null;
}

export interface Previewing {
  name: string;
  /** An autoloop, not a scene. */
  loop: boolean;
}

export class SceneSession {
  private state: SessionState = { open: null, pointing: false, arrangement: "same", live: NO_LIVE_READ, warnings: new Map(), dialogOpen: false, pointable: false, stageWanted: 0, previewing: null };
  private readonly subscribers = new Subscribers();
  private pointStarter: (() => boolean) | null = null;
  /** Where the last click or place put the pointed heads, for re-arranging them around it. */
  lastArrangement: LastArrangement | null = null;

  subscribe = (fn: () => void) => this.subscribers.subscribe(fn);
  snapshot = (): SessionState => this.state;

  private set(change: Partial<SessionState>): void {
    if (change.open !== undefined) this.lastArrangement = null;
    const next = { ...this.state, ...change };
    if ((Object.keys(change) as (keyof SessionState)[]).every((k) => next[k] === this.state[k])) return;
    this.state = next;
    this.subscribers.notify();
  }

  openScene(id: string): void {
    this.set({ open: { kind: "scene", id }, pointing: false, warnings: new Map() });
  }

  openAutoloop(id: string, stepId: string | null = null): void {
    this.set({ open: { kind: "autoloop", id, stepId }, pointing: false, warnings: new Map() });
  }

  /** Opens a step of the open autoloop, or closes its step (null). */
  openStep(stepId: string | null): void {
    const open = this.state.open;
    if (open?.kind !== "autoloop" || open.stepId === stepId) return;
    this.set({ open: { ...open, stepId }, pointing: false, warnings: new Map() });
  }

  /** Closes whatever is open (pointing ends with it). */
  close(): void {
    this.set({ open: null, pointing: false, warnings: new Map() });
  }

  /** Asks the open editor to start pointing (it picks the heads first); false when it can't. */
  requestPointing(): boolean {
    return this.pointStarter?.() ?? false;
  }

  setPointing(pointing: boolean): void {
    this.set({ pointing: pointing && this.state.open !== null });
  }

  setArrangement(arrangement: SpreadId): void {
    this.set({ arrangement });
  }

  /** Brings the 3D stage into view (an edit whose outcome shows there). */
  wantStage(): void {
    this.set({ stageWanted: this.state.stageWanted + 1 });
  }

  setDialogOpen = (dialogOpen: boolean): void => {
    this.set({ dialogOpen });
  };

  setPreviewing(previewing: Previewing | null): void {
    const held = this.state.previewing;
    if (held === previewing || (held && previewing && held.name === previewing.name && held.loop === previewing.loop)) return;
    this.set({ previewing });
  }

  setLive(live: LiveSoundSwitch): void {
    this.set({ live });
  }

  /** The stage reports after every change: the same warnings again change nothing. */
  setWarnings(warnings: HeadWarnings): void {
    const held = this.state.warnings;
    if (held.size === warnings.size && [...warnings].every(([id, w]) => held.get(id) === w)) return;
    this.set({ warnings });
  }

  /** How the open editor starts pointing (it picks the heads first), and whether it can. */
  registerPointing(start: () => boolean, pointable: boolean): () => void {
    this.pointStarter = start;
    this.set({ pointable });
    return () => {
      if (this.pointStarter !== start) return;
      this.pointStarter = null;
      this.set({ pointable: false });
    };
  }
}

/** The page's session. */
export const sceneSession = new SceneSession();

export function useSceneSession(): SessionState {
  return useSyncExternalStore(sceneSession.subscribe, sceneSession.snapshot);
}
