// Where the Scenes tab takes the autoloop editor from: the open autoloop (own or ready-made)
// handed to the editor of steps and effects, with the step's light editor, the visible scenes
// for new steps, and the page's autoloop player showing it on the stage.
import { useEffect, useMemo } from "react";
import { fixtureLibrary } from "../../library/shared";
import { aimPlaces } from "../../render/aiming/spreads";
import type { EditorContext } from "../../slots/editorSlots";
import { aimRegistry } from "../../show/sceneLooks/aimRegistry";
import { AutoloopEditor as LoopEditor } from "../autoloops/AutoloopEditor";
import { liveReadView } from "../autoloops/liveReadView";
import type { LiveSoundSwitch } from "../project/liveSoundSwitch";
import { autoloopPlayer } from "../players/pagePlayers";
import { autoloopPositionAims } from "../project/positionAims";
import { restoreReadyMade } from "../readyMade/readyMadeEntries";
import type { Autoloop } from "../../show/sceneRecords/records";
import { LightEditor } from "./LightEditor";
import { pickFixtures, pickedFixtures } from "./panelCommands";
import { useListedItems } from "./SceneLists";
import { fitScene } from "./fitScene";
import { sceneSession, useSceneSession } from "./sceneSession";
import type { LoopItem } from "./showItems";

export interface AutoloopEditorProps {
  context: EditorContext;
  /** The open autoloop: own, or ready-made with its state. */
  item: LoopItem;
  /** The open step, or null. */
  stepId: string | null;
  onOpenStep(stepId: string | null): void;
  /** The changed autoloop (for a ready-made one its bars and steps are stored as its edit) and the merge key. */
  onChange(loop: Autoloop, key: string | null): void;
  onClose(): void;
  live: LiveSoundSwitch;
}

export function AutoloopEditor(props: AutoloopEditorProps) {
  const { context, item, stepId, live } = props;
  const session = useSceneSession();
  const items = useListedItems(context);
  const loop: Autoloop = item.loop;
  const fixtures = context.document.show.fixtures;
  usePlayedAutoloop(loop, stepId, fixtures, live);
  const view = useMemo(() => liveReadView(live), [live]);
  return (
    <LoopEditor
      key={loop.id}
      autoloop={loop}
      fixtures={fixtures}
      scenes={items.scenes.own}
      readyScenes={items.scenes.readyMade.filter((s) => !s.hidden)}
      openStepId={stepId}
      onOpenStep={props.onOpenStep}
      onChange={props.onChange}
      readyMade={item.own ? null : { edited: item.loop.edited, builtFor: item.loop.builtFor, restore: () => context.document.commit((show) => restoreReadyMade(show, loop.id)) }}
      live={view}
      onDialogOpen={sceneSession.setDialogOpen}
      onClose={props.onClose}
      lights={({ scene, onChange }) => (
        <LightEditor
          scene={scene}
          step
          fixtures={fixtures}
          picked={pickedFixtures(context)}
          onPick={(ids) => pickFixtures(context, ids)}
          warnings={session.warnings}
          live={live}
          arrangement={session.arrangement}
          onArrangement={(spread) => sceneSession.setArrangement(spread)}
          places={aimPlaces(context.document.show.objects ?? [])}
          onFit={() => {
            const heads = new Set([...session.warnings].filter(([, w]) => w === "pastRange").map(([id]) => id));
            onChange(fitScene(scene, context, heads), null);
          }}
          onChange={onChange}
          onAddFixtures={context.addLights}
        />
      )}
    />
  );
}

/** Shows the open autoloop (and its open step) in the page's autoloop player while it is open. */
function usePlayedAutoloop(loop: Autoloop, stepId: string | null, fixtures: EditorContext["document"]["show"]["fixtures"], live: LiveSoundSwitch): void {
  useEffect(() => {
    const read = live.read;
    const byPosition = read ? autoloopPositionAims(loop, fixtures, read.file.positions, read.venue, read.file.profiles, fixtureLibrary) : new Map();
    autoloopPlayer.show(loop, fixtures, {
      step: stepId,
      soundSwitch: live.channels,
      categories: live.categories,
      positions: live.positions,
      aimOf: (fixtureId, target) => ("point" in target ? aimRegistry.aimOf(fixtureId, target.point) : byPosition.get(target.position.id)?.get(fixtureId)),
    });
  }, [loop, stepId, fixtures, live]);
  useEffect(() => () => autoloopPlayer.show(null, []), []);
}
