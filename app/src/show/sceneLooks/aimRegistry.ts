// The page's one slot through which the stage lends its aiming to everything that turns
// stage points into pan and tilt (the look and autoloop builds, the ready-made scenes,
// the scene editor's movement fit), with the stage's landing adjustment beside it.
import type { PanTilt } from "../../library/aim";
import type { Point } from "../sceneRecords/records";

/** The stage view's aiming: show fixture id to the pan and tilt (0..1, 0.5 home) that aim that head at the point. */
export type AimsToward = (point: Point, fixtureIds: readonly string[]) => ReadonlyMap<string, PanTilt>;
/** The stage's landing adjustment: per fixture id and target point, where its beam lands. */
export type Landings = (aims: ReadonlyMap<string, Point>) => ReadonlyMap<string, Point>;

export class AimRegistry {
  private aims: AimsToward | null = null;
  private landingsFn: Landings | null = null;
  private readonly listeners = new Set<() => void>();
  /** Raised on every registration. */
  changes = 0;

  register(aimsToward: AimsToward | null, landings: Landings | null = null): void {
    this.aims = aimsToward;
    this.landingsFn = landings;
    this.changes++;
    for (const listener of [...this.listeners]) listener();
  }

  /** The registered aiming asked for one fixture, or undefined (also with nothing registered). */
  aimOf(fixtureId: string, point: Point): PanTilt | undefined {
    const aim = this.aims?.(point, [fixtureId]).get(fixtureId);
    return aim ? { pan: aim.pan, tilt: aim.tilt } : undefined;
  }

  /** Where the beams would land; the points themselves while no stage is registered. */
  landings(aims: ReadonlyMap<string, Point>): ReadonlyMap<string, Point> {
    return this.landingsFn ? this.landingsFn(aims) : aims;
  }

  isRegistered(): boolean {
    return this.aims !== null;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }
}

/** The page's registry. */
export const aimRegistry = new AimRegistry();

/** What the stage component calls while its view is visible (and with nulls when hidden or gone). */
export function setStageAimHelpers(aimsToward: AimsToward | null, landings: Landings | null): void {
  aimRegistry.register(aimsToward, landings);
}
