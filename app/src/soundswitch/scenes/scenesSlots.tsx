// The editor window's slots the Scenes tab fills: its two lists, its add button, the inspector
// while a scene or an autoloop is open (the show's own inspector otherwise), and the host that
// previews the open item on the stage.
import { aimPlaces } from "../../render/aiming/spreads";
import type { EditorContext, EditorSlots } from "../../slots/editorSlots";
import { showEditorSlots } from "../../showPanels/showEditorSlots";
import { cutText } from "../../show/sceneRecords/cutText";
import type { Scene } from "../../show/sceneRecords/records";
import { restoreReadyMade } from "../readyMade/readyMadeEntries";
import { AutoloopEditor } from "./AutoloopEditorPoint";
import { fitScene } from "./fitScene";
import { ScenesCommands, pickFixtures, pickedFixtures } from "./panelCommands";
import { SceneEditor } from "./SceneEditor";
import { SceneHost, useOpenItems } from "./SceneHost";
import { AutoloopList, SceneList } from "./SceneLists";
import { sceneSession, useSceneSession } from "./sceneSession";
import { changeLoop, changeScene } from "./showItems";

const noItems = { scenes: { own: [], readyMade: [] }, loops: { own: [], readyMade: [] } };

function ScenesInspector(context: EditorContext) {
  const session = useSceneSession();
  const { scene, loop } = useOpenItems(context);
  const close = () => new ScenesCommands(context, noItems, null).close();
  if (loop && session.open?.kind === "autoloop") {
    return (
      <AutoloopEditor
        context={context}
        item={loop}
        stepId={session.open.stepId}
        onOpenStep={(stepId) => sceneSession.openStep(stepId)}
        onChange={(changed, key) => context.document.commit((show) => changeLoop(show, loop, () => changed), key)}
        onClose={close}
        live={session.live}
      />
    );
  }
  if (!scene) return <>{showEditorSlots.inspector?.(context)}</>;
  const commit = (changed: Scene, key: string | null = null) =>
    context.document.commit((show) => changeScene(show, scene, () => ({ ...changed, name: cutText(changed.name) })), key);
  const picked = pickedFixtures(context);
  return (
    <SceneEditor
      key={scene.scene.id}
      scene={scene.scene}
      readyMade={scene.own ? null : { edited: scene.scene.edited, builtFor: scene.scene.builtFor, onRestore: () => context.document.commit((show) => restoreReadyMade(show, scene.scene.id)) }}
      onChange={commit}
      onClose={close}
      lights={{
        fixtures: context.document.show.fixtures,
        picked,
        onPick: (ids) => pickFixtures(context, ids),
        warnings: session.warnings,
        live: session.live,
        arrangement: session.arrangement,
        onArrangement: (spread) => sceneSession.setArrangement(spread),
        places: aimPlaces(context.document.show.objects ?? []),
        onFit: () => {
          const heads = new Set([...session.warnings].filter(([, w]) => w === "pastRange").map(([id]) => id));
          commit(fitScene(scene.scene, context, heads));
        },
        onAddFixtures: context.addLights,
      }}
    />
  );
}

export const scenesEditorSlots: EditorSlots = {
  sceneList: SceneList,
  autoloopList: AutoloopList,
  newScene: (context, kind) => new ScenesCommands(context, noItems, null).newItem(kind),
  inspector: (context) => <ScenesInspector {...context} />,
  sceneHost: (context) => <SceneHost context={context} />,
};
