// Fitting a scene's head movements around their aims, from the stage's aiming and the
// SoundSwitch project's positions.
import { fitSceneMovements, type PanTilt } from "../../library/aim";
import { fixtureLibrary } from "../../library/shared";
import { aimRegistry } from "../../show/sceneLooks/aimRegistry";
import type { Scene } from "../../show/sceneRecords/records";
import type { EditorContext } from "../../slots/editorSlots";
import { positionAims } from "../project/positionAims";
import { sceneSession } from "./sceneSession";

/** The heads' movements fitted around their aims, for the heads the stage says run past their range. */
export function fitScene(scene: Scene, context: EditorContext, heads: ReadonlySet<string>): Scene {
  const read = sceneSession.snapshot().live.read;
  const fixtures = context.document.show.fixtures;
  const aims = read ? positionAims(scene, fixtures, read.file.positions, read.venue, read.file.profiles, fixtureLibrary) : new Map<string, PanTilt>();
  return fitSceneMovements(scene, heads, (id, point) => aimRegistry.aimOf(id, point), (id) => aims.get(id));
}
