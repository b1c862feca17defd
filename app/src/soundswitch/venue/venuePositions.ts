// The project's Positions: one list of stored pan and tilt per light; none, or more than one
// list, gives null.
import type { VenueBytes } from "./venueBytes";
import { VENUE_LIMITS, type PanTilt, type VenuePosition } from "./venueTypes";

const LIST_END = 0xffffffff;
const FULL = 4294967295;

export function readPositions(bytes: VenueBytes): VenuePosition[] | null {
  const b = bytes.bytes;
  let found: VenuePosition[] | null = null;
  for (let i = 0; i + 8 <= bytes.length; ) {
    if (b[i + 4] === 2 && bytes.u32(i) === 0 && bytes.u32(i + 4) === 2) {
      const list = readList(bytes, i);
      if (list) {
        if (found) return null;
        found = list.positions;
        i = list.end;
        continue;
      }
    }
    i++;
  }
  return found;
}

function readList(bytes: VenueBytes, start: number): { positions: VenuePosition[]; end: number } | null {
  const records: VenuePosition[] = [];
  let at = start;
  for (;;) {
    const number = bytes.u32(at);
    if (number === null) return null;
    if (number === LIST_END) break;
    if (number !== records.length) return null;
    const record = readRecord(bytes, at);
    if (!record) return null;
    records.push(record.position);
    at = record.end;
  }
  const count = bytes.u32(at + 4);
  if (count === null || count < 1 || count !== records.length) return null;
  const seen = new Uint8Array(count);
  const ordered: VenuePosition[] = [];
  for (let k = 0; k < count; k++) {
    const index = bytes.u32(at + 8 + k * 4);
    if (index === null || index >= count || seen[index]) return null;
    seen[index] = 1;
    ordered.push(records[index]!);
  }
  return { positions: ordered, end: at + 8 + count * 4 };
}

function readRecord(bytes: VenueBytes, start: number): { position: VenuePosition; end: number } | null {
  const venueCount = bytes.u32(start + 8);
  if (bytes.u32(start + 4) !== 2 || venueCount === null || venueCount < 1 || venueCount > VENUE_LIMITS.positionVenues) return null;
  const venues = new Map<string, Map<number, PanTilt>>();
  let at = start + 12;
  for (let v = 0; v < venueCount; v++) {
    const venue = bytes.guid(at);
    const entries = bytes.u32(at + 20);
    if (!venue || bytes.u32(at + 16) !== 2 || entries === null || entries > VENUE_LIMITS.positionEntries) return null;
    at += 24;
    if (at + entries * 16 > bytes.length) return null;
    const heads = new Map<number, PanTilt>();
    for (let e = 0; e < entries; e++, at += 16) {
      if (bytes.u32(at + 4) !== 1) return null;
      heads.set(bytes.u32(at)!, { pan: bytes.u32(at + 8)! / FULL, tilt: bytes.u32(at + 12)! / FULL });
    }
    venues.set(venue, heads);
  }
  const name = bytes.u32(at) === 1 ? bytes.lightText(at + 4) : null;
  if (!name) return null;
  const colour = bytes.u32(name.end);
  const id = bytes.guid(name.end + 4);
  if (colour === null || !id) return null;
  return {
    position: { id, name: name.text, color: [(colour >>> 16) & 255, (colour >>> 8) & 255, colour & 255], venues },
    end: name.end + 20,
  };
}
