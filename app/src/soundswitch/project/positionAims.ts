// Where the SoundSwitch Positions of a scene or an autoloop point the heads, for the stage's
// previews: each head takes the pan and tilt its Position stores for the head's venue light,
// mirrored on the axes that light inverts.
import type { FixtureLibrary } from "../../library/library";
import type { PanTilt } from "../../library/aim";
import type { StageFixture } from "./fixtureSource";
import { emptyLight, type Autoloop, type SceneLight } from "../../show/sceneRecords/records";
import { pairAll, pairScene, type PairedFixture, type Profiles } from "./venuePairing";
import type { Venue, VenuePosition } from "../venue/venueTypes";

/** Show fixture id to the head's pan and tilt (fractions 0..1). */
export type PositionAims = Map<string, PanTilt>;

/** The aim a paired head takes at that Position, or null when it cannot be told. */
function aimAt(position: VenuePosition | undefined, venueId: string, { light, panTilt }: PairedFixture): PanTilt | null {
  if (!position || !panTilt || !light.invert.ok) return null;
  const stored = position.venues.get(venueId)?.get(panTilt.node);
  if (!stored) return null;
  const invert = light.invert.value;
  return { pan: invert.pan ? 1 - stored.pan : stored.pan, tilt: invert.tilt ? 1 - stored.tilt : stored.tilt };
}

/** The aims of the scene's (or the step's) lights that name a Position. */
export function positionAims(
  scene: { lights: readonly SceneLight[] },
  fixtures: readonly StageFixture[],
  positions: readonly VenuePosition[] | null,
  venue: Venue | null,
  profiles: Profiles,
  library: FixtureLibrary,
): PositionAims {
  const aims: PositionAims = new Map();
  if (!venue || !positions) return aims;
  const byId = new Map(positions.map((p) => [p.id, p]));
  const own = new Map<string, SceneLight>();
  for (const light of scene.lights) if (!own.has(light.fixtureId)) own.set(light.fixtureId, light);
  // What a light sets does not change which venue light it pairs with.
  const pairing = pairScene({ lights: scene.lights.map((l) => emptyLight(l.fixtureId)) }, fixtures, venue, profiles, library);
  for (const paired of pairing.paired) {
    const named = own.get(paired.fixture.id)?.position;
    if (!named || aims.has(paired.fixture.id)) continue;
    const aim = aimAt(byId.get(named.id), venue.id, paired);
    if (aim) aims.set(paired.fixture.id, aim);
  }
  return aims;
}

/** The Position ids an autoloop names, in its steps' lights and in its Position effects. */
export function positionsNamed(autoloop: Pick<Autoloop, "steps">): Set<string> {
  const ids = new Set<string>();
  for (const step of autoloop.steps) {
    for (const light of step.lights) if (light.position) ids.add(light.position.id);
    for (const effect of step.effects) for (const p of effect.positions ?? []) ids.add(p.id);
  }
  return ids;
}

/** Position id to the aims every show fixture would have there; Positions without aims are left out. */
export function autoloopPositionAims(
  autoloop: Pick<Autoloop, "steps">,
  fixtures: readonly StageFixture[],
  positions: readonly VenuePosition[] | null,
  venue: Venue | null,
  profiles: Profiles,
  library: FixtureLibrary,
): Map<string, PositionAims> {
  const byPosition = new Map<string, PositionAims>();
  if (!venue || !positions) return byPosition;
  const byId = new Map(positions.map((p) => [p.id, p]));
  const { paired } = pairAll(fixtures, venue, profiles, library);
  for (const id of positionsNamed(autoloop)) {
    const aims: PositionAims = new Map();
    for (const head of paired) {
      const aim = aimAt(byId.get(id), venue.id, head);
      if (aim) aims.set(head.fixture.id, aim);
    }
    if (aims.size > 0) byPosition.set(id, aims);
  }
  return byPosition;
}
