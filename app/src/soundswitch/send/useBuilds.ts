// Every scene and autoloop built for the chosen venue, as the send would write it. The builds
// aim heads through the stage: while no stage lends its aiming, the last builds stay; with no
// build made yet they are made without it, and heads aimed at stage points read "Not aimed".
import { useMemo, useRef, useSyncExternalStore } from "react";
import { buildAutoloop, type AutoloopBuild } from "./buildAutoloop";
import { buildLook, lookFingerprint, lookIsEmpty, type LookToSend } from "./buildLook";
import type { StageFixture } from "../project/fixtureSource";
import type { Autoloop, Scene } from "../../show/sceneRecords/records";
import { lightsForAll, pairScene } from "../project/venuePairing";
import type { Venue, VenueFile } from "../venue/venueTypes";
import type { SendServices } from "./sendServices";

export interface LookBuilt {
  look: LookToSend;
  fingerprint: string;
  nothing: boolean;
  notAimed: StageFixture[];
  notSet: StageFixture[];
}

export type AutoloopBuilt = AutoloopBuild;

export interface BuildTarget {
  file: VenueFile | null;
  venue: Venue | null;
}

function useAimChanges(services: SendServices): number {
  return useSyncExternalStore(
    (listener) => services.aims.subscribe(listener),
    () => services.aims.changes,
  );
}

export function useLookBuilds(scenes: readonly Scene[], fixtures: readonly StageFixture[], target: BuildTarget, services: SendServices): Map<string, LookBuilt> | null {
  const aimChanges = useAimChanges(services);
  const last = useRef<Map<string, LookBuilt> | null>(null);
  const { file, venue } = target;
  return useMemo(() => {
    if (!file || !venue) return null;
    if (!services.aims.isRegistered() && last.current) return last.current;
    const { library, aims } = services;
    const cache = lightsForAll(fixtures, venue, file.profiles, library);
    const out = new Map<string, LookBuilt>();
    for (const scene of scenes) {
      const pairing = pairScene(scene, fixtures, venue, file.profiles, library, cache);
      const aimOf = (id: string) => {
        const point = scene.lights.find((l) => l.fixtureId === id)?.point;
        return point ? aims.aimOf(id, point) : undefined;
      };
      const { look, notAimed, notSet } = buildLook(scene, pairing, venue.id, 0, aimOf, file.positions, file.profiles, library);
      out.set(scene.id, { look, fingerprint: lookFingerprint(look), nothing: lookIsEmpty(look), notAimed, notSet });
    }
    last.current = out;
    return out;
  }, [scenes, fixtures, file, venue, services, aimChanges]);
}

export function useAutoloopBuilds(loops: readonly Autoloop[], fixtures: readonly StageFixture[], target: BuildTarget, services: SendServices): Map<string, AutoloopBuilt> | null {
  const aimChanges = useAimChanges(services);
  const last = useRef<Map<string, AutoloopBuilt> | null>(null);
  // Builds kept under the autoloop's name, bars and steps while fixtures, file, venue and aiming stay.
  const cache = useRef<{ deps: unknown[]; builds: Map<string, AutoloopBuilt> }>({ deps: [], builds: new Map() });
  const { file, venue } = target;
  return useMemo(() => {
    if (!file || !venue) return null;
    if (!services.aims.isRegistered() && last.current) return last.current;
    const deps = [fixtures, file, venue, aimChanges];
    if (deps.some((d, i) => d !== cache.current.deps[i])) cache.current = { deps, builds: new Map() };
    const { library, aims } = services;
    const lights = lightsForAll(fixtures, venue, file.profiles, library);
    const out = new Map<string, AutoloopBuilt>();
    for (const loop of loops) {
      const key = JSON.stringify([loop.name, loop.bars, loop.steps]);
      let build = cache.current.builds.get(key);
      if (!build) {
        build = buildAutoloop(loop, fixtures, venue, file.profiles, file.positions, (id, point) => aims.aimOf(id, point), library, lights);
        cache.current.builds.set(key, build);
      }
      out.set(loop.id, build);
    }
    last.current = out;
    return out;
  }, [loops, fixtures, file, venue, services, aimChanges]);
}
