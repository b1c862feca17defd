// The open scene (or autoloop step) handed to the stage for pointing its heads: its lights, the
// picked heads, the arrangement, the Position aims and the venue's inversions for the warnings;
// and what the stage's clicks, pins, spot drags and spread buttons do to it, each through the
// show document's `commit` (a spot drag as one gesture under its "scene-point:" key).
import { useEffect, useMemo } from "react";
import { translate } from "../../base/i18n";
import type { PanTilt } from "../../library/aim";
import { fixtureLibrary } from "../../library/shared";
import { aimPlaces, type Place, type SpreadId, type V3 } from "../../render/aiming/spreads";
import type { EditorContext } from "../../slots/editorSlots";
import type { StagePointing } from "../../stage/aiming/stagePointing";
import { isMovingHead } from "../../stage/aiming/movingHeads";
import { pointsAround, type HeadWarnings as StageWarnings } from "../../stage/aiming/pointingRules";
import { editStepLights, stepAsScene, updateStep } from "../effects/autoloopOps";
import { aimRegistry } from "../../show/sceneLooks/aimRegistry";
import { autoloopPlayer } from "../players/pagePlayers";
import { positionAims } from "../project/positionAims";
import type { Point, Scene } from "../../show/sceneRecords/records";
import { editSceneLights, setScenePoints } from "../effects/sceneOps";
import { pickFixtures, pickedFixtures } from "./panelCommands";
import { useOpenItems } from "./SceneHost";
import { activeArrangement, headsSummary, rearrangedPoints } from "./scenePoints";
import { sceneSession, useSceneSession, type HeadWarning } from "./sceneSession";
import { changeLoop, changeScene } from "./showItems";

const UP: V3 = [0, 1, 0];
const NO_OBJECTS: never[] = [];

/** The stage's warnings, as the session keeps them (a head past its range only when it can reach). */
function takeWarnings(warnings: StageWarnings): void {
  const byHead = new Map<string, HeadWarning>();
  for (const id of warnings.pastRange) byHead.set(id, "pastRange");
  for (const id of warnings.unreachable) byHead.set(id, "unreachable");
  sceneSession.setWarnings(byHead);
}

export function useScenePointing(context: EditorContext): StagePointing | undefined {
  const session = useSceneSession();
  const { scene, loop } = useOpenItems(context);
  const { show } = context.document;
  const fixtures = show.fixtures;
  const objects = show.objects ?? NO_OBJECTS;
  const stepId = session.open?.kind === "autoloop" ? session.open.stepId : null;
  const step = loop && stepId ? (loop.loop.steps.find((s) => s.id === stepId) ?? null) : null;
  const edited: Scene | null = scene ? scene.scene : step ? stepAsScene(step) : null;
  const read = session.live.read;
  const channels = session.live.channels;

  const aims = useMemo(
    () => (edited && read ? positionAims(edited, fixtures, read.file.positions, read.venue, read.file.profiles, fixtureLibrary) : new Map<string, PanTilt>()),
    [edited?.lights, fixtures, read],
  );
  const invertOf = useMemo(() => (id: string) => channels.get(id)?.invert ?? null, [channels]);
  const places = useMemo(() => aimPlaces(objects), [objects]);
  // Pointing holds a playing step still, so its heads stay where the user aims them.
  const pointingStep = session.pointing && stepId !== null;
  useEffect(() => {
    if (pointingStep && autoloopPlayer.stepSpan() !== null) autoloopPlayer.pause();
  }, [pointingStep]);

  if (!edited) return undefined;
  const lights = edited.lights;
  const headIds = pickedFixtures(context).filter((id) => {
    const fixture = fixtures.find((f) => f.id === id);
    return !!fixture && isMovingHead(fixture);
  });
  const heads = headIds.map((id) => ({ id, position: [...fixtures.find((f) => f.id === id)!.position] as V3 }));
  const summary = headsSummary(lights, heads, places);
  // Clicks and places spread the heads as their points show, else as last chosen.
  const arrangement = activeArrangement(summary, session.arrangement, heads);

  // One change of the open scene's (or step's) lights, worked on the show as it stands.
  const commitLights = (change: (s: Scene) => Scene, key: string | null) => {
    if (scene) context.document.commit((s) => changeScene(s, scene, change), key);
    else if (loop && stepId) context.document.commit((s) => changeLoop(s, loop, (l) => updateStep(l, stepId, (st) => editStepLights(st, change))), key);
  };
  const pointHeads = (points: ReadonlyMap<string, V3>, key: string | null) => commitLights((s) => setScenePoints(s, points as ReadonlyMap<string, Point>), key);
  // A click or a place: the stage lands each point where its head's beam meets a surface.
  const pointAround = (base: V3, normal: V3, points: ReadonlyMap<string, V3>) => {
    const landed = aimRegistry.landings(points as ReadonlyMap<string, Point>) as ReadonlyMap<string, V3>;
    sceneSession.lastArrangement = { base, normal, points: landed };
    pointHeads(landed, null);
  };

  return {
    lights,
    pointing: session.pointing,
    pointIds: headIds,
    arrangement,
    positionAims: aims,
    invertOf,
    label: translate("Pointing the heads"),
    hint: translate("Click where the heads should point"),
    onPoint: (points, key, at) => (key ? pointHeads(points, key) : pointAround(at?.point ?? [...points.values()][0], at?.normal ?? UP, points)),
    onPointPlace: (place: Place) => {
      // A second click on the place the heads point at takes their points away.
      if (summary.kind === "place" && summary.place.id === place.id) commitLights((s) => editSceneLights(s, headIds, () => ({ point: null }), step !== null), null);
      else pointAround(place.point, UP, pointsAround(place.point, UP, headIds, fixtures, arrangement));
    },
    onPointPick: (id, toggle) => (toggle ? context.toggleSelect(id) : pickFixtures(context, [id])),
    onArrangement: (spread: SpreadId) => {
      sceneSession.setArrangement(spread);
      const arranged = rearrangedPoints(lights, heads, sceneSession.lastArrangement, spread, places);
      if (!arranged) return;
      sceneSession.lastArrangement = arranged;
      pointHeads(arranged.points, null);
    },
    onCancel: () => sceneSession.setPointing(false),
    onHeadWarnings: takeWarnings,
  };
}
