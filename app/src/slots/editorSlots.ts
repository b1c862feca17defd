// The slot contract (types only; the shell assembles the slots in shell/root/editorSlots.ts).
// The places in the editor window that other parts of the program fill: the sidebar's
// lists, the inspector, the floor plan and Describe, the guide, the transport and the
// recordings list, and the dialogs. An empty slot draws nothing, and the controls that
// would open it are not offered.
import type { ReactNode } from "react";
import type { FixtureProfile } from "../library/profile";
import type { ShowFixture } from "../show/showDocument";
import type { Selection } from "../show/selection";
import type { ShowDocumentHandle } from "../show/document/useShowDocument";
import type { Bridge } from "../base/bridge/bridge";
import type { ConnectionKind } from "../base/bridge/connection";
import type { StarterCatalogue } from "../show/starterTypes";
import type { PlaybackAction, RecordingSummary, StatusSnapshot } from "../base/bridge/types";
import type { GuideWiring, Updates } from "./shellTypes";
import type { PendingPlacement } from "../show/placing";

export type { Selection };

/** What every slot is given. */
export interface EditorContext {
  status: StatusSnapshot | null;
  document: ShowDocumentHandle;
  recordings: readonly RecordingSummary[];
  listRecordings(): Promise<void>;
  selection: Selection;
  select(id: string | null): void;
  takeStatus(status: StatusSnapshot): void;
  runAction: RunAction;
  showToast: ShowToast;
  updates: Updates;
  bridge: Bridge;
  /** Replay controls: play, seek, loop, speed, back to live, delete, music offset. */
  playback: TransportActions;
  guide: GuideWiring;
  conn: ConnectionKind;
  starters: StarterCatalogue;
  /** Runs the fixture library or the SoundSwitch import from the guide (when they exist). */
  addLights?: () => void;
  importSoundSwitch?: () => void;
  /** Adds to the selection, or takes out, as a Shift-click does. */
  toggleSelect(id: string): void;
  /** Selects these, the first as the primary (a keyboard range in a list). */
  selectRange?(ids: readonly string[]): void;
  /** The item the pointer is over in a list, or null: the stage measures it as if hovered there. */
  hover(id: string | null): void;
  /** Opens the Describe box (when it exists). */
  openDescribe?(): void;
  /** Opens the fixture editor (when it exists) at its start: edit, copy or new. */
  openFixtureEditor?(start: EditorStart): void;
  /** Where the open fixture editor started. */
  fixtureEditorStart?: EditorStart;
  /** The right-click menu of a fixture, an object or the selection it belongs to. */
  openContextMenu(id: string): void;
  /** Lets the user click the stage where new fixtures or objects go (when the stage takes clicks). */
  startPlacing?(placement: PendingPlacement): void;
  /**
   * While something waits to be placed: puts it at a floor point clicked outside the stage (the
   * floor plan), on the object there when one is given (`y` its top); null otherwise.
   */
  placeAt: ((x: number, z: number, objectId: string | null, y: number) => void) | null;
  /** Tells usage statistics (when shared) that this many lights were added. */
  fixturesAdded(quantity: number): void;
}

export interface ListSlotProps extends EditorContext {
  filter: string;
}

export interface DialogSlotProps extends EditorContext {
  onClose(): void;
}

export type Slot<P = EditorContext> = (props: P) => ReactNode;

export type DialogName =
  | "library"
  | "soundSwitchImport"
  | "fixtureEditor"
  | "addObject"
  | "array"
  | "settings"
  | "problemReport"
  | "updateSheet"
  | "send"
  | "autoloop";

export interface EditorSlots {
  fixtureList?: Slot<ListSlotProps>;
  objectList?: Slot<ListSlotProps>;
  sceneList?: Slot<ListSlotProps>;
  autoloopList?: Slot<ListSlotProps>;
  /** The add button of the Scenes tab (a new scene or autoloop of the selected fixtures). */
  newScene?: (context: EditorContext, kind: "scenes" | "autoloops") => void;
  inspector?: Slot;
  /** Runs while the editor lives: previews the open scene or autoloop on the stage. */
  sceneHost?: Slot;
  floorPlan?: Slot;
  planTools?: Slot;
  describe?: Slot<DialogSlotProps>;
  /** Plans the event sentence a new show was created with, once its document has loaded. */
  describeSentence?: (context: EditorContext, sentence: string) => void;
  /** The get-started card, and whether it shows. */
  guideCard?: Slot;
  guideVisible?: (context: EditorContext) => boolean;
  coachMarks?: Slot;
  transport?: Slot;
  recordingsList?: Slot;
  importRecording?: (context: EditorContext) => Promise<void>;
  exportPlanPdf?: (context: EditorContext) => Promise<void>;
  /** Channel names of one universe of the show's fixtures, for the DMX monitor. */
  channelNames?: (portAddress: number, fixtures: readonly ShowFixture[]) => ReadonlyMap<number, string>;
  dialogs?: Partial<Record<DialogName, Slot<DialogSlotProps>>>;
  /** Starts the channel tester on a light ("Test Channels"). */
  testChannels?: (context: EditorContext, id: string) => void;
  /** Drawn over the stage while lights are under test ("All Back to Live"). */
  testerBar?: Slot;
}

export type ShowToast = (text: string, error?: boolean, done?: boolean) => void;

/** Runs an action; its failure becomes an error toast and the result `undefined`. */
export type RunAction = <T>(action: () => Promise<T>) => Promise<T | undefined>;

export interface TransportActions {
  play(file: string): void;
  playback(action: PlaybackAction, value?: number): void;
  backToLive(): void;
  remove(file: string): void;
  musicOffset(ms: number): void;
}

export type ScenesKind = "scenes" | "autoloops";

/**
 * Where the fixture editor starts: editing a user fixture, a copy of another, a draft read
 * from a manual, or a new one (with what is known of it, as the SoundSwitch import gives it).
 */
export type EditorStart =
  | { kind: "edit"; def: FixtureProfile }
  | { kind: "copy"; from: FixtureProfile }
  | { kind: "read"; def: FixtureProfile; checks: readonly { mode: number; channel: number; why: string }[] }
  | { kind: "new"; seed?: { manufacturer?: string; model?: string; channels?: number; search?: string } };
