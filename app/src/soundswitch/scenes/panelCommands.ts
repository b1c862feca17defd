// The Scenes tab's commands: new, open, rename, duplicate, delete (with its toast), hide,
// restore, and the context menus of own and ready-made items. Every change of the show is one
// undoable step through the show document's `commit`.
import type { ReactNode } from "react";
import { translate } from "../../base/i18n";
import type { ContextMenuItem } from "../../base/bridge/contextMenu";
import { platformText } from "../../base/bridge/platform";
import type { EditorContext } from "../../slots/editorSlots";
import type { ScenesKind } from "../../slots/editorSlots";
import { newId, type ShowDocument } from "../../show/showDocument";
import { newAutoloop, newStep } from "../effects/autoloopOps";
import { duplicateAutoloop, duplicateScene, hideReadyMade, restoreReadyMade, type ReadyMadeLoop, type ReadyMadeScene } from "../readyMade/readyMadeEntries";
import { cutText } from "../../show/sceneRecords/cutText";
import type { Autoloop, Scene } from "../../show/sceneRecords/records";
import { newScene, sceneFixtureIds } from "../effects/sceneOps";
import { copyName } from "./copyName";
import { sceneSession } from "./sceneSession";
import { appendLoop, appendScene, removeLoop, removeScene } from "./showItems";

/** The picked show fixtures, primary first. */
export function pickedFixtures(context: Pick<EditorContext, "selection" | "document">): string[] {
  const inShow = new Set(context.document.show.fixtures.map((f) => f.id));
  const { primary, also } = context.selection;
  const ids = primary === null ? [...also] : [primary, ...also.filter((id) => id !== primary)];
  return ids.filter((id) => inShow.has(id));
}

/** Picks these fixtures on the stage (none clears the selection). */
export function pickFixtures(context: Pick<EditorContext, "select" | "selectRange">, ids: readonly string[]): void {
  if (ids.length === 0) context.select(null);
  else if (ids.length === 1 || !context.selectRange) context.select(ids[0]);
  else context.selectRange(ids);
}

export interface SendDialogOpener {
  /** Opens the dialog for the kind: for one item (its id), or for the whole list (null). */
  open(kind: ScenesKind, only: string | null): void;
  /** The badge's number for the kind: items new or changed since they were sent; null while unknown. */
  toSendCount(kind: ScenesKind): number | null;
  /** The dialog while it is open, shown above the page; null while closed. */
  dialog: ReactNode;
}

export interface ListedItems {
  scenes: { own: readonly Scene[]; readyMade: readonly ReadyMadeScene[] };
  loops: { own: readonly Autoloop[]; readyMade: readonly ReadyMadeLoop[] };
}

export class ScenesCommands {
  constructor(
    private readonly context: EditorContext,
    private readonly items: ListedItems,
    private readonly send: SendDialogOpener | null,
  ) {}

  private get show(): ShowDocument {
    return this.context.document.show;
  }

  newItem(kind: ScenesKind): void {
    const picked = pickedFixtures(this.context);
    if (kind === "scenes") {
      const count = this.show.scenes?.length ?? 0;
      const scene = newScene(newId(), translate("Scene {0}", { 0: count + 1 }), picked);
      this.context.document.commit((show) => appendScene(show, scene));
      this.openScene(scene);
    } else {
      const count = this.show.autoloops?.length ?? 0;
      const lights = newScene("", "", picked).lights;
      const loop: Autoloop = { ...newAutoloop(newId(), translate("Autoloop {0}", { 0: count + 1 })), steps: [{ ...newStep(newId()), lights }] };
      this.context.document.commit((show) => appendLoop(show, loop));
      this.openAutoloop(loop.id);
    }
  }

  /** Opens a scene and picks the show fixtures it has lights for. */
  openScene(scene: Pick<Scene, "id" | "lights">): void {
    sceneSession.openScene(scene.id);
    pickFixtures(this.context, sceneFixtureIds(scene as Scene, this.show.fixtures));
  }

  /** Opens an autoloop with the stage selection cleared. */
  openAutoloop(id: string): void {
    sceneSession.openAutoloop(id);
    this.context.select(null);
  }

  open(kind: ScenesKind, id: string): void {
    if (kind === "autoloops") return this.openAutoloop(id);
    const scene = this.findScene(id);
    if (scene) this.openScene(scene);
  }

  /** Closes what is open; the stage selection goes with it. */
  close(): void {
    sceneSession.close();
    this.context.select(null);
  }

  rename(kind: ScenesKind, id: string, name: string): void {
    const trimmed = cutText(name.trim());
    if (trimmed === "") return;
    this.context.document.commit((show) =>
      kind === "scenes"
        ? show.scenes?.some((s) => s.id === id) ? { ...show, scenes: show.scenes.map((s) => (s.id === id ? { ...s, name: trimmed } : s)) } : show
        : show.autoloops?.some((l) => l.id === id) ? { ...show, autoloops: show.autoloops.map((l) => (l.id === id ? { ...l, name: trimmed } : l)) } : show,
    );
  }

  duplicate(kind: ScenesKind, id: string): void {
    if (kind === "scenes") {
      const scene = this.findScene(id);
      if (!scene) return;
      const name = copyName(scene.name, this.names("scenes"));
      const copy = duplicateScene(this.show, scene, newId(), name).scene;
      this.context.document.commit((show) => duplicateScene(show, scene, copy.id, name).show);
      this.openScene(copy);
    } else {
      const loop = this.findLoop(id);
      if (!loop) return;
      const name = copyName(loop.name, this.names("autoloops"));
      const made: { loop: Autoloop | null } = { loop: null };
      this.context.document.commit((show) => {
        const done = duplicateAutoloop(show, loop, newId, name);
        made.loop = done.autoloop;
        return done.show;
      });
      if (made.loop) this.openAutoloop(made.loop.id);
    }
  }

  remove(kind: ScenesKind, id: string): void {
    const own = kind === "scenes" ? this.items.scenes.own.find((s) => s.id === id) : this.items.loops.own.find((l) => l.id === id);
    if (!own) return;
    const open = sceneSession.snapshot().open;
    if (open?.id === id) this.close();
    this.context.document.commit((show) => (kind === "scenes" ? removeScene(show, id) : removeLoop(show, id)));
    this.context.showToast(translate("Removed {0}. Undo with {keys}.", { 0: own.name, keys: platformText("⌘Z") }));
  }

  hide(id: string, hidden: boolean): void {
    if (hidden && sceneSession.snapshot().open?.id === id) this.close();
    this.context.document.commit((show) => hideReadyMade(show, id, hidden));
  }

  restore(id: string): void {
    this.context.document.commit((show) => restoreReadyMade(show, id));
  }

  /** The item's right-click menu: own items can be renamed and deleted, ready-made ones restored and hidden. */
  menu(kind: ScenesKind, id: string, startRename: (id: string) => void): { items: ContextMenuItem[]; pick(choice: string): void } | null {
    const fixtures = this.show.fixtures;
    const sendable = (scene: { lights: Scene["lights"] }) => sceneFixtureIds(scene as Scene, fixtures).length > 0;
    const own = kind === "scenes" ? this.items.scenes.own.find((s) => s.id === id) : this.items.loops.own.find((l) => l.id === id);
    const ready = kind === "scenes" ? this.items.scenes.readyMade.find((s) => s.id === id) : this.items.loops.readyMade.find((l) => l.id === id);
    if (!own && !ready) return null;
    const items: ContextMenuItem[] = [];
    if (this.send) {
      const enabled = own ? ("steps" in own ? own.steps.length > 0 : sendable(own)) : true;
      items.push({ id: "send", label: translate("Send to SoundSwitch…"), enabled });
    }
    if (own) {
      items.push({ id: "rename", label: translate("Rename") }, { id: "duplicate", label: translate("Duplicate") }, "separator", { id: "delete", label: translate("Delete") });
    } else if (ready) {
      items.push(
        { id: "duplicate", label: translate("Duplicate") },
        { id: "restore", label: translate("Restore"), enabled: ready.edited },
        { id: "hide", label: ready.hidden ? translate("Unhide") : translate("Hide") },
        "separator",
        { id: "note", label: translate("Ready-made: it can’t be renamed or deleted. Duplicate gives you your own copy."), enabled: false },
      );
    }
    const pick = (choice: string) => {
      if (choice === "send") this.send?.open(kind, id);
      else if (choice === "rename") startRename(id);
      else if (choice === "duplicate") this.duplicate(kind, id);
      else if (choice === "delete") this.remove(kind, id);
      else if (choice === "restore") this.restore(id);
      else if (choice === "hide" && ready) this.hide(id, !ready.hidden);
    };
    return { items, pick };
  }

  private findScene(id: string): Scene | ReadyMadeScene | undefined {
    return this.items.scenes.own.find((s) => s.id === id) ?? this.items.scenes.readyMade.find((s) => s.id === id);
  }

  private findLoop(id: string): Autoloop | ReadyMadeLoop | undefined {
    return this.items.loops.own.find((l) => l.id === id) ?? this.items.loops.readyMade.find((l) => l.id === id);
  }

  private names(kind: ScenesKind): string[] {
    return kind === "scenes"
      ? [...this.items.scenes.own, ...this.items.scenes.readyMade].map((s) => s.name)
      : [...this.items.loops.own, ...this.items.loops.readyMade].map((l) => l.name);
  }
}
