// The panel's changes to the show's scenes and autoloops, own or ready-made: each returns a
// new show (or the same one when nothing changes), to be committed as an undoable step.
import type { ShowDocument } from "../../show/showDocument";
import { editReadyMadeLoop, editReadyMadeScene, type ReadyMadeLoop, type ReadyMadeScene } from "../readyMade/readyMadeEntries";
import type { Autoloop, Scene } from "../../show/sceneRecords/records";

export type SceneItem = { own: true; scene: Scene } | { own: false; scene: ReadyMadeScene };
export type LoopItem = { own: true; loop: Autoloop } | { own: false; loop: ReadyMadeLoop };

const replaceIn = <T extends { id: string }>(list: readonly T[] | undefined, id: string, change: (item: T) => T): T[] | undefined => {
  if (!list?.some((x) => x.id === id)) return undefined;
  return list.map((x) => (x.id === id ? change(x) : x));
};

/** The own scene with that id changed; the show unchanged when there is none. */
export function changeOwnScene(show: ShowDocument, id: string, change: (scene: Scene) => Scene): ShowDocument {
  const scenes = replaceIn(show.scenes, id, change);
  return scenes ? { ...show, scenes } : show;
}

export function changeOwnLoop(show: ShowDocument, id: string, change: (loop: Autoloop) => Autoloop): ShowDocument {
  const autoloops = replaceIn(show.autoloops, id, change);
  return autoloops ? { ...show, autoloops } : show;
}

/** The scene's lights and fades as edited, for an own scene or a ready-made one (whose edit is stored). */
export function changeScene(show: ShowDocument, item: SceneItem, change: (scene: Scene) => Scene): ShowDocument {
  if (item.own) return changeOwnScene(show, item.scene.id, change);
  return editReadyMadeScene(show, item.scene, (s) => ({ ...s, ...pickBody(change(s)) }));
}

export function changeLoop(show: ShowDocument, item: LoopItem, change: (loop: Autoloop) => Autoloop): ShowDocument {
  if (item.own) return changeOwnLoop(show, item.loop.id, change);
  return editReadyMadeLoop(show, item.loop, (l) => {
    const changed = change(l);
    return { ...l, bars: changed.bars, steps: changed.steps };
  });
}

const pickBody = (s: Scene) => ({ lights: s.lights, fadeIn: s.fadeIn, fadeOut: s.fadeOut });

export const appendScene = (show: ShowDocument, scene: Scene): ShowDocument => ({ ...show, scenes: [...(show.scenes ?? []), scene] });
export const appendLoop = (show: ShowDocument, loop: Autoloop): ShowDocument => ({ ...show, autoloops: [...(show.autoloops ?? []), loop] });

export function removeScene(show: ShowDocument, id: string): ShowDocument {
  if (!show.scenes?.some((s) => s.id === id)) return show;
  return { ...show, scenes: show.scenes.filter((s) => s.id !== id) };
}

export function removeLoop(show: ShowDocument, id: string): ShowDocument {
  if (!show.autoloops?.some((l) => l.id === id)) return show;
  return { ...show, autoloops: show.autoloops.filter((l) => l.id !== id) };
}
