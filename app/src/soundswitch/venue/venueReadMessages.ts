// The messages between the page's venue-file reader and its worker.
import type { Venue, VenueFile } from "./venueTypes";

// The file's text goes to the worker in pieces, each posted in a task of its own, so that
// copying tens of MiB of text never makes one long task on the page's thread.
export const TEXT_PIECE_CHARS = 2 << 20;

export interface VenueReadRequest {
  id: number;
  piece: string;
  last: boolean;
}

export interface VenueRead {
  file: VenueFile;
  decodeMs: number;
  scanMs: number;
  textsMs: number;
  structureMs: number;
  positionsMs: number;
}

// The worker sends the venues in parts of about this many lights, then the rest of the file.
export const VENUES_PART_LIGHTS = 1000;

export type VenueReadReply =
  | { id: number; kind: "venues"; venues: Venue[] }
  | ({ id: number; kind: "done"; venues: Venue[] } & Pick<VenueFile, "profiles" | "positions"> & Omit<VenueRead, "file">);

