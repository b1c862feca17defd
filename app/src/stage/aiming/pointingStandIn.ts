import { useCallback, useEffect, useMemo, useState } from "react";
import { translate } from "../../i18n";
import type { PanTilt } from "../../library/aim";
import { aimPlaces, arrangeAims, summarizeAims, type Place, type SpreadId, type V3 } from "../../render/aiming/spreads";
import type { ShowFixture, ShowObject } from "../../show/showDocument";
import { aimRegistry } from "../../soundswitch/aimRegistry";
import { scenePlayer } from "../../soundswitch/pagePlayers";
import { emptyLight, type Scene, type SceneLight } from "../../soundswitch/records";
import { pointsAround } from "./pointingRules";
import type { StagePointing } from "./stagePointing";
import { isMovingHead } from "./movingHeads";

// STAND-IN until the scene editor opens real scenes: the stage's Point tool aims the chosen
// heads through a small scene kept only in memory while pointing. The stage shows it as it will
// show an open scene (spots, throws, pins, head warnings) and the scene player moves the heads;
// Done or Escape drops it, so nothing of it reaches the show.

const round = (p: V3): V3 => p.map((v) => Math.round(v * 100) / 100 + 0) as V3;
const up: V3 = [0, 1, 0];

export interface PointingStandIn {
  pointing: StagePointing | undefined;
  /** Starts pointing the selected heads (every head when none is selected); false when the show has none. */
  start(selected: readonly string[]): boolean;
  stop(): void;
  active: boolean;
  /** The show has moving heads to point. */
  available: boolean;
}

export function usePointingStandIn(fixtures: readonly ShowFixture[], objects: readonly ShowObject[]): PointingStandIn {
  const [lights, setLights] = useState<SceneLight[] | null>(null);
  const [chosen, setChosen] = useState<string[]>([]);
  const [arrangement, setArrangement] = useState<SpreadId>("same");

  const start = useCallback(
    (selected: readonly string[]) => {
      const heads = fixtures.filter(isMovingHead);
      const picked = heads.filter((f) => selected.includes(f.id));
      const ids = (picked.length ? picked : heads).map((f) => f.id);
      if (ids.length === 0) return false;
      setChosen(ids);
      setLights(ids.map((id) => emptyLight(id)));
      return true;
    },
    [fixtures],
  );
  const stop = useCallback(() => {
    setLights(null);
    setChosen([]);
  }, []);

  // The heads move to their points through the scene player while it is held.
  useEffect(() => {
    if (!lights) return;
    const scene: Scene = { id: "stage-pointing", name: "", lights, fadeIn: 0, fadeOut: 0 };
    const aims = new Map<string, PanTilt>();
    for (const l of lights) {
      const aim = l.point ? aimRegistry.aimOf(l.fixtureId, l.point) : undefined;
      if (aim) aims.set(l.fixtureId, aim);
    }
    scenePlayer.show(scene, fixtures, aims);
    return () => scenePlayer.show(null, fixtures);
  }, [lights, fixtures]);

  const setPoints = useCallback((points: ReadonlyMap<string, V3 | null>) => {
    setLights((held) => held && held.map((l) => (points.has(l.fixtureId) ? { ...l, point: points.get(l.fixtureId) ? round(points.get(l.fixtureId)!) : null, position: null } : l)));
  }, []);

  const pointing = useMemo<StagePointing | undefined>(() => {
    if (!lights) return undefined;
    const heads = fixtures.filter((f) => chosen.includes(f.id)).map((f) => ({ id: f.id, position: f.position }));
    return {
      lights,
      pointing: true,
      pointIds: chosen,
      arrangement,
      label: translate("Pointing the heads"),
      hint: translate("Click where the heads should point"),
      onPoint: (points) => setPoints(aimRegistry.landings(points)),
      onPointPlace: (place: Place) => {
        const held = new Map(lights.map((l) => [l.fixtureId, l.point]));
        const summary = summarizeAims(heads, held, aimPlaces(objects));
        // A second click on the place the heads point at takes their points away.
        if (summary.kind === "place" && summary.place.id === place.id) setPoints(new Map(chosen.map((id) => [id, null])));
        else setPoints(pointsAround(place.point, up, chosen, fixtures, arrangement));
      },
      onPointPick: (id, toggle) => setChosen((held) => (toggle ? (held.includes(id) ? held.filter((x) => x !== id) : [...held, id]) : [id])),
      onArrangement: (spread) => {
        setArrangement(spread);
        const points = lights.filter((l) => chosen.includes(l.fixtureId) && l.point).map((l) => l.point!);
        if (points.length === 0) return;
        const centre = points.reduce<V3>((s, p) => [s[0] + p[0] / points.length, s[1] + p[1] / points.length, s[2] + p[2] / points.length], [0, 0, 0]);
        setPoints(arrangeAims(centre, up, heads, spread));
      },
      onCancel: stop,
    };
  }, [lights, chosen, arrangement, fixtures, objects, setPoints, stop]);

  const available = useMemo(() => fixtures.some(isMovingHead), [fixtures]);
  return { pointing, start, stop, active: lights !== null, available };
}
