// What the autoloop and step editors take from the live SoundSwitch read.
import type { LightCategories } from "../../show/sceneRecords/lightCategories";
import type { LiveSoundSwitch } from "../project/liveSoundSwitch";
import type { PositionRef, Rgb } from "../../show/sceneRecords/records";
import { projectVenueLabel } from "../project/venuePairing";

export interface ReadPosition extends PositionRef {
  color?: Rgb;
}

export interface LiveReadView {
  categories: LightCategories;
  /** "Project · Venue" when a project was read, else null. */
  label: string | null;
  /** The read project's Positions, or null when no project was read. */
  positions: readonly ReadPosition[] | null;
}

export const NO_READ: LiveReadView = { categories: new Map(), label: null, positions: null };

export function liveReadView(live: LiveSoundSwitch): LiveReadView {
  const read = live.read;
  if (!read) return { ...NO_READ, categories: live.categories };
  return {
    categories: live.categories,
    label: projectVenueLabel(read),
    positions: (read.file.positions ?? []).map((p) => ({ id: p.id, name: p.name, color: [...p.color] as Rgb })),
  };
}
