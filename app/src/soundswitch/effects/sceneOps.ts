// The edits of a scene. Each returns a new scene and never changes its argument.
import { cutText } from "../../show/sceneRecords/cutText";
import { emptyLight, isEmptyLight, type Point, type Scene, type SceneLight } from "../../show/sceneRecords/records";

/** A scene lighting every given fixture white at full. */
export function newScene(id: string, name: string, fixtureIds: readonly string[]): Scene {
  const lights = fixtureIds.map((fixtureId) => ({ ...emptyLight(fixtureId), intensity: 1, color: [255, 255, 255] as SceneLight["color"] }));
  return { id, name: cutText(name), lights, fadeIn: 0, fadeOut: 0 };
}

/** The fixture ids of the scene's lights that are fixtures of the show, in the scene's order. */
export function sceneFixtureIds(scene: Scene, fixtures: readonly { id: string }[]): string[] {
  const inShow = new Set(fixtures.map((f) => f.id));
  return scene.lights.filter((l) => inShow.has(l.fixtureId)).map((l) => l.fixtureId);
}

export type LightChange = (light: SceneLight) => Partial<Omit<SceneLight, "fixtureId">>;

/**
 * The change merged into the lights of the given fixtures. A fixture without a light gets
 * one (at full unless the change sets the intensity) when the change leaves it non-empty;
 * empty lights are then dropped unless `keepEmpty`.
 */
export function editSceneLights(scene: Scene, fixtureIds: readonly string[], change: LightChange, keepEmpty = false): Scene {
  const ids = new Set(fixtureIds);
  const lights = scene.lights.map((light) =>
    ids.has(light.fixtureId) ? { ...light, ...change(light), fixtureId: light.fixtureId } : light,
  );
  const lit = new Set(scene.lights.map((l) => l.fixtureId));
  for (const fixtureId of ids) {
    if (lit.has(fixtureId)) continue;
    const empty = emptyLight(fixtureId);
    const partial = change(empty);
    const added: SceneLight = { ...empty, ...partial, fixtureId };
    if (isEmptyLight(added)) continue;
    if (partial.intensity === undefined) added.intensity = 1;
    lights.push(added);
  }
  return { ...scene, lights: keepEmpty ? lights : lights.filter((l) => !isEmptyLight(l)) };
}

const toCentimetres = (v: number): number => Math.round(v * 100) / 100;

/** Aims the given heads at points (rounded to 0.01 m), leaving their Positions. */
export function setScenePoints(scene: Scene, points: ReadonlyMap<string, Point>): Scene {
  return editSceneLights(scene, [...points.keys()], (light) => {
    const p = points.get(light.fixtureId)!;
    return { point: [toCentimetres(p[0]), toCentimetres(p[1]), toCentimetres(p[2])], position: null };
  });
}
