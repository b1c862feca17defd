/// <reference lib="webworker" />
import { decodeBase64 } from "./base64";
import { readVenueFile } from "./readVenueFile";
import { emptyVenueFile, type Venue } from "./venueTypes";
import { VENUES_PART_LIGHTS, type VenueReadReply, type VenueReadRequest } from "./venueReadMessages";

// Decodes and scans a venue file off the page's thread: a file of tens of MiB takes seconds.
// The venues go back in parts of a bounded size, so that taking in the result never makes
// one long task on the page's thread either.
const scope = self as unknown as DedicatedWorkerGlobalScope;
const pieces = new Map<number, string[]>();
scope.onmessage = (event: MessageEvent<VenueReadRequest>) => {
  const { id, piece, last } = event.data;
  const held = pieces.get(id) ?? [];
  held.push(typeof piece === "string" ? piece : "");
  if (!last) {
    pieces.set(id, held);
    return;
  }
  pieces.delete(id);
  const base64 = held.join("");
  const started = performance.now();
  const bytes = decodeBase64(base64);
  const decoded = performance.now();
  const times = { textsMs: 0, structureMs: 0, positionsMs: 0 };
  const file = bytes ? readVenueFile(bytes, times) : emptyVenueFile();
  const scanMs = performance.now() - decoded;
  let part: Venue[] = [];
  let lights = 0;
  for (const venue of file.venues) {
    part.push(venue);
    lights += venue.lights.length + 1;
    if (lights < VENUES_PART_LIGHTS) continue;
    scope.postMessage({ id, kind: "venues", venues: part } satisfies VenueReadReply);
    part = [];
    lights = 0;
  }
  const done: VenueReadReply = {
    id,
    kind: "done",
    venues: part,
    profiles: file.profiles,
    positions: file.positions,
    decodeMs: decoded - started,
    scanMs,
    ...times,
  };
  scope.postMessage(done);
};
