// The page's ready-made scenes and autoloops, built for the show and rebuilt only when
// what they depend on changes: the fixtures, objects, space and language at once, the
// stage's aiming 120 ms after the last of a burst of changes.
import type { Language } from "../../base/i18n/languages";
import type { Movement } from "../../library/aim";
import { roomOf } from "../../show/space";
import { effectiveSpace } from "../../show/spaces/spaceEdit";
import type { AimRegistry } from "../../show/sceneLooks/aimRegistry";
import { aimPoints, type StageObject, type StagePlace } from "./aimPoints";
import type { FixtureSource, StageFixture } from "../project/fixtureSource";
import { Listeners, pageTimers, type Timers } from "../players/playerDeps";
import { assignRoles } from "./readyMadeRoles";
import { buildReadyMadeLoops } from "./readyMadeLoops";
import { buildReadyMadeScenes } from "./readyMadeScenes";
import type { Autoloop, Scene } from "../../show/sceneRecords/records";

export const AIM_SETTLE_MS = 120;

export interface CatalogueInputs {
  fixtures: readonly StageFixture[];
  objects: readonly StageObject[];
  space: string | undefined;
  spaceEdit: Record<string, unknown> | undefined;
  language: Language;
  /** The stage's places (dance floors, booths, the middle of the floor); none until the stage offers them. */
  places: readonly StagePlace[];
}

const sameInputs = (a: CatalogueInputs, b: CatalogueInputs): boolean =>
  a.fixtures === b.fixtures && a.objects === b.objects && a.space === b.space &&
  JSON.stringify(a.spaceEdit ?? null) === JSON.stringify(b.spaceEdit ?? null) && a.language === b.language && a.places === b.places;

export class ReadyMadeCatalogue {
  private inputs: CatalogueInputs | null = null;
  private built: Scene[] = [];
  private builtLoops: Autoloop[] = [];
  private withAiming: { inputs: CatalogueInputs; scenes: Scene[] } | null = null;
  private timer: unknown = null;
  private readonly listeners = new Listeners();
  private readonly stopListening: () => void;
  private readonly timers: Timers;
  /** Counts builds. */
  builds = 0;

  constructor(private readonly library: FixtureSource, private readonly registry: AimRegistry, timers: Timers = pageTimers) {
    this.timers = timers;
    this.stopListening = registry.subscribe(() => {
      if (this.timer !== null) this.timers.clearTimeout(this.timer);
      this.timer = this.timers.setTimeout(() => {
        this.timer = null;
        this.rebuild();
      }, AIM_SETTLE_MS);
    });
  }

  /** Follows the show and the language; a change of them rebuilds at once. */
  update(inputs: CatalogueInputs): void {
    if (this.inputs && sameInputs(this.inputs, inputs)) return;
    this.inputs = inputs;
    this.rebuild();
  }

  scenes(): Scene[] {
    return this.built;
  }

  loops(): Autoloop[] {
    return this.builtLoops;
  }

  subscribe(listener: () => void): () => void {
    return this.listeners.subscribe(listener);
  }

  dispose(): void {
    this.stopListening();
    if (this.timer !== null) this.timers.clearTimeout(this.timer);
  }

  private rebuild(): void {
    const inputs = this.inputs;
    if (!inputs) return;
    const aiming = this.registry.isRegistered();
    const roles = assignRoles(inputs.fixtures, this.library);
    if (!aiming && this.withAiming && sameInputs(this.withAiming.inputs, inputs)) {
      this.built = this.withAiming.scenes;
    } else {
      const room = roomOf(effectiveSpace({ space: inputs.space, spaceEdit: inputs.spaceEdit }));
      const previous = this.withAiming?.scenes;
      this.built = buildReadyMadeScenes({
        fixtures: inputs.fixtures,
        roles,
        points: aimPoints(inputs.objects, inputs.places, room),
        language: inputs.language,
        aimOf: aiming ? (id, point) => this.registry.aimOf(id, point) : null,
        movementOf: (sceneId, fixtureId) => movementIn(previous, sceneId, fixtureId),
      });
      if (aiming) this.withAiming = { inputs, scenes: this.built };
    }
    this.builtLoops = buildReadyMadeLoops(this.built, roles, inputs.language);
    this.builds++;
    this.listeners.notify();
  }
}

function movementIn(scenes: readonly Scene[] | undefined, sceneId: string, fixtureId: string): Movement | null {
  const m = scenes?.find((s) => s.id === sceneId)?.lights.find((l) => l.fixtureId === fixtureId)?.movement;
  return m ? { ...m } : null;
}
