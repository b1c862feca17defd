// A head's aim as SoundSwitch takes it: pan and tilt as fractions of the head's full
// range, mirrored on inverted axes at the resolution the fixture's mode drives.
import type { FixtureSource, StageFixture } from "../project/fixtureSource";
import { cutText } from "../../show/sceneRecords/cutText";
import type { VenueLight } from "../venue/venueTypes";

/** What an aim's name starts with, and its colour in SoundSwitch. */
export const AIM_PREFIX = "lumvik · ";
export const AIM_COLOR: [number, number, number] = [61, 139, 253];

export interface HeadAim {
  pan: number;
  tilt: number;
  fine: boolean;
}

export interface AimedHead extends HeadAim {
  cell: number;
  node: number;
}

/** Halves round up, also below zero. */
export const round = (x: number): number => Math.floor(x + 0.5);

/** An aim's name: the prefix and the text, cut whole to SoundSwitch's 300 units. */
export const aimName = (text: string): string => cutText(AIM_PREFIX + text);

const resolution = (fine: boolean): number => (fine ? 65535 : 255);

export function headAim(fixture: StageFixture, light: VenueLight, aim: { pan: number; tilt: number } | null | undefined, library: FixtureSource): HeadAim | null {
  if (!aim || !light.invert.ok) return null;
  const mode = library.mode(fixture.fixtureId, library.currentModeId(fixture.fixtureId, fixture.modeId));
  const fine = mode?.slots.some((s) => s.attr === "panFine" || s.attr === "tiltFine") ?? false;
  const r = resolution(fine);
  const mirror = (v: number, inverted: boolean): number => (inverted ? (r - round(v * r)) / r : v);
  return { pan: mirror(aim.pan, light.invert.value.pan), tilt: mirror(aim.tilt, light.invert.value.tilt), fine };
}

/** The heads with pan and tilt as whole DMX values. */
export function integerHeads<H extends HeadAim>(heads: readonly H[]): H[] {
  return heads.map((h) => ({ ...h, pan: round(h.pan * resolution(h.fine)), tilt: round(h.tilt * resolution(h.fine)) }));
}
