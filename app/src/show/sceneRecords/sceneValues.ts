// The plain values the scene records are built of: colours, points and SoundSwitch Positions.

export type Rgb = [number, number, number];
export type Point = [number, number, number];

/** A SoundSwitch Position: a lower-case GUID text and its name. */
export interface PositionRef {
  id: string;
  name: string;
}
