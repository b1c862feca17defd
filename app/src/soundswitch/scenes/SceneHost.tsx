// Runs beside the editor while the page lives, drawing nothing: it keeps the live SoundSwitch
// read of the open item, hands the open scene to the stage's scene player (with its Position
// and point aims and the SoundSwitch channel tables), and closes an item that is gone.
import { useEffect, useMemo, useSyncExternalStore } from "react";
import type { PanTilt } from "../../library/aim";
import { fixtureLibrary } from "../../library/shared";
import type { EditorContext } from "../../slots/editorSlots";
import { useShowModeFlag } from "../../base/bridge/showMode";
import { aimRegistry } from "../../show/sceneLooks/aimRegistry";
import { scenePlayer } from "../players/pagePlayers";
import { positionAims } from "../project/positionAims";
import type { LiveSoundSwitch } from "../project/liveSoundSwitch";
import type { Scene } from "../../show/sceneRecords/records";
import { useLiveSoundSwitch } from "../project/useLiveSoundSwitch";
import { useListedItems } from "./SceneLists";
import { sceneSession, useSceneSession } from "./sceneSession";
import { rememberedSent } from "../send/sentLabels";
import type { LoopItem, SceneItem } from "./showItems";

export interface OpenItems {
  scene: SceneItem | null;
  loop: LoopItem | null;
}

/** The open scene or autoloop as it now stands in the show (null when gone). */
export function useOpenItems(context: EditorContext): OpenItems & { items: ReturnType<typeof useListedItems> } {
  const { open } = useSceneSession();
  const items = useListedItems(context);
  return useMemo(() => {
    let scene: SceneItem | null = null;
    let loop: LoopItem | null = null;
    if (open?.kind === "scene") {
      const own = items.scenes.own.find((s) => s.id === open.id);
      const ready = items.scenes.readyMade.find((s) => s.id === open.id);
      scene = own ? { own: true, scene: own } : ready ? { own: false, scene: ready } : null;
    } else if (open?.kind === "autoloop") {
      const own = items.loops.own.find((l) => l.id === open.id);
      const ready = items.loops.readyMade.find((l) => l.id === open.id);
      loop = own ? { own: true, loop: own } : ready ? { own: false, loop: ready } : null;
    }
    return { scene, loop, items };
  }, [open, items]);
}

const subscribeAims = (fn: () => void) => aimRegistry.subscribe(fn);
const aimsVersion = () => aimRegistry.changes;

/** Every aim of the scene's heads: a named Position's stored pan and tilt, else the stage's aim at its point. */
export function sceneAims(scene: Scene, context: EditorContext, live: LiveSoundSwitch): Map<string, PanTilt> {
  const fixtures = context.document.show.fixtures;
  const read = live.read;
  const aims = read ? positionAims(scene, fixtures, read.file.positions, read.venue, read.file.profiles, fixtureLibrary) : new Map<string, PanTilt>();
  for (const light of scene.lights) {
    if (!light.point || aims.has(light.fixtureId)) continue;
    const aim = aimRegistry.aimOf(light.fixtureId, light.point);
    if (aim) aims.set(light.fixtureId, aim);
  }
  return aims;
}

export function SceneHost({ context }: { context: EditorContext }) {
  const session = useSceneSession();
  const { scene, loop, items } = useOpenItems(context);
  const show = context.document.show;
  const showMode = useShowModeFlag();
  const aimsChanged = useSyncExternalStore(subscribeAims, aimsVersion);

  const remembered = session.open?.kind === "scene"
    ? rememberedSent([...items.scenes.own, ...items.scenes.readyMade], session.open.id)
    : session.open?.kind === "autoloop"
      ? rememberedSent([...items.loops.own, ...items.loops.readyMade], session.open.id)
      : null;
  const live = useLiveSoundSwitch(session.open !== null && context.document.loaded, show.fixtures, remembered);
  useEffect(() => sceneSession.setLive(live), [live]);

  // The open item is gone (deleted, or taken away by an undo): it closes.
  const gone = context.document.loaded && session.open !== null && scene === null && loop === null;
  useEffect(() => {
    if (!gone) return;
    sceneSession.close();
    context.select(null);
  }, [gone]);

  // The top bar names what the stage previews.
  const previewName = scene?.scene.name ?? loop?.loop.name ?? null;
  useEffect(() => sceneSession.setPreviewing(previewName === null ? null : { name: previewName, loop: loop !== null }), [previewName, loop !== null]);
  useEffect(() => () => sceneSession.setPreviewing(null), []);

  const shown = scene?.scene ?? null;
  useEffect(() => {
    scenePlayer.show(shown, show.fixtures, shown ? sceneAims(shown, context, live) : new Map(), live.channels);
  }, [shown, show.fixtures, live, aimsChanged]);
  useEffect(() => {
    if (!shown || showMode) scenePlayer.stopFade();
  }, [shown === null, showMode]);
  useEffect(() => () => scenePlayer.show(null, []), []);
  return null;
}
