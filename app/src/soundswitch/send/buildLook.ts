// A scene in SoundSwitch's terms: per light cell an intensity, colour and strobe; per
// moving head an aim, a Position or a movement; gobo, rotating-gobo and prism values as
// attribute cues. What cannot be expressed is reported, never sent half.
import type { FixtureLibrary } from "../../library/library";
import { isMovingHead } from "../../show/linkedGroups";
import { fingerprintText } from "./fingerprint";
import type { StageFixture } from "../project/fixtureSource";
import { AIM_COLOR, aimName, headAim, integerHeads, type AimedHead } from "./headAim";
import { ATTRIBUTE_KEYS, type LightAttributes, type Rgb, type Scene } from "../../show/sceneRecords/records";
import { holdsPosition, type Pairing, type Profiles } from "../project/venuePairing";
import type { VenueLight, VenuePosition } from "../venue/venueTypes";

export interface LookLight {
  cell: number;
  intensity: number | null;
  color: Rgb | null;
  strobe: number | null;
}

export interface LookAim {
  name: string;
  color: [number, number, number];
  heads: AimedHead[];
}

export interface LookMovement {
  cell: number;
  shape: number;
  speed: number;
  size: number;
}

export interface AttributeCue {
  node: number;
  attribute: number;
  value: number;
}

export interface LookToSend {
  venue: string;
  slot: number;
  name: string;
  fadeIn: number;
  fadeOut: number;
  lights: LookLight[];
  aim: LookAim | null;
  positions?: { cell: number; position: string }[];
  movements: LookMovement[];
  attributes?: AttributeCue[];
  fingerprint?: string;
}

export interface LookBuild {
  look: LookToSend;
  notAimed: StageFixture[];
  notSet: StageFixture[];
}

/** Fixture id to the normalised pan and tilt that aim its head at its scene light's point. */
export type AimOf = (fixtureId: string) => { pan: number; tilt: number } | null | undefined;

/** The head's gobo, rotating-gobo and prism values on the SoundSwitch attributes of the same channels; none when any cannot be placed. */
export function attributeCues(
  fixture: StageFixture,
  light: VenueLight,
  attributes: LightAttributes,
  profiles: Profiles | null,
  library: FixtureLibrary,
): AttributeCue[] | null {
  const mode = library.mode(fixture.fixtureId, library.currentModeId(fixture.fixtureId, fixture.modeId));
  if (!mode || !light.guid.ok || !light.mode.ok || light.cellIds.length !== light.cells) return null;
  const list = profiles?.get(light.guid.value)?.attributes[light.mode.value]?.list;
  if (!list) return null;
  const cues: AttributeCue[] = [];
  for (const key of ATTRIBUTE_KEYS) {
    const value = attributes[key];
    if (value === undefined) continue;
    const slot = mode.slots.find((s) => s.part === "head" && s.attr === key);
    const attribute = slot && list.find((a) => a.channel === slot.offset);
    const node = attribute && light.cellIds[attribute.cell]?.node;
    if (!attribute || node === undefined) return null;
    cues.push({ node, attribute: attribute.id, value });
  }
  return cues;
}

export function buildLook(
  scene: Scene,
  pairing: Pairing,
  venueId: string,
  slot: number,
  aimOf: AimOf,
  positions: readonly VenuePosition[] | null,
  profiles: Profiles | null,
  library: FixtureLibrary,
): LookBuild {
  const lights: LookLight[] = [];
  const heads: AimedHead[] = [];
  const placed: { cell: number; position: string }[] = [];
  const movements: LookMovement[] = [];
  const cues: AttributeCue[] = [];
  const notAimed = new Set<StageFixture>();
  const notSet = new Set<StageFixture>();
  const headTaken = (cell: number): boolean => heads.some((h) => h.cell === cell) || placed.some((p) => p.cell === cell);

  for (const { fixture, light, panTilt, plays: p } of pairing.paired) {
    if (p.attributes) {
      const found = attributeCues(fixture, light, p.attributes, profiles, library);
      if (!found) notSet.add(fixture);
      else for (const cue of found) if (!cues.some((c) => c.node === cue.node && c.attribute === cue.attribute)) cues.push(cue);
    }
    if (p.intensity !== null || p.color !== null || p.strobe !== null) {
      for (const { cell } of light.cellIds) {
        if (!lights.some((l) => l.cell === cell)) lights.push({ cell, intensity: p.intensity, color: p.color ? [...p.color] : null, strobe: p.strobe });
      }
    }
    if (!isMovingHead(library, fixture) || (!p.point && !p.position && !p.movement)) continue;
    if (!panTilt) {
      notAimed.add(fixture);
      continue;
    }
    if (p.movement && !movements.some((m) => m.cell === panTilt.cell)) {
      movements.push({ cell: panTilt.cell, shape: p.movement.shape, speed: p.movement.speed, size: p.movement.size });
    }
    if (p.position) {
      if (!holdsPosition(positions, venueId, p.position.id, panTilt.node)) notAimed.add(fixture);
      else if (!headTaken(panTilt.cell)) placed.push({ cell: panTilt.cell, position: p.position.id });
      continue;
    }
    if (!p.point) continue;
    const aim = headAim(fixture, light, aimOf(p.fixtureId), library);
    if (!aim) {
      notAimed.add(fixture);
      continue;
    }
    if (!headTaken(panTilt.cell)) heads.push({ cell: panTilt.cell, node: panTilt.node, ...aim });
  }

  const look: LookToSend = {
    venue: venueId,
    slot,
    name: scene.name,
    fadeIn: scene.fadeIn,
    fadeOut: scene.fadeOut,
    lights,
    aim: heads.length > 0 ? { name: aimName(scene.name), color: [...AIM_COLOR], heads } : null,
    ...(placed.length > 0 ? { positions: placed } : {}),
    movements,
    ...(cues.length > 0 ? { attributes: cues } : {}),
  };
  return { look, notAimed: [...notAimed], notSet: [...notSet] };
}

/** A look with nothing in it is nothing to send. */
export const lookIsEmpty = (look: LookToSend): boolean =>
  look.lights.length === 0 && look.aim === null && !look.positions?.length && look.movements.length === 0 && !look.attributes?.length;

/** The look's hash without its slot, with whole-DMX heads and the aim last. */
export function lookFingerprint(look: LookToSend): string {
  const { slot: _slot, fingerprint: _fingerprint, aim, ...rest } = look;
  const hashed = { ...rest, aim: aim ? { ...aim, heads: integerHeads(aim.heads) } : null };
  return fingerprintText(JSON.stringify(hashed));
}
