// Fixture profiles of a venue file: name, maker and GUID, then per mode its channel count,
// its cells and its DMX attributes.
import type { VenueBytes } from "./venueBytes";
import type { TextList } from "./venueTexts";
import { VENUE_LIMITS, type ModeAttributes, type ModeCells, type ProfileAttribute, type ValueRange, type VenueProfile } from "./venueTypes";

const PAN = 3;
const TILT = 4;

interface FoundProfile {
  name: string;
  manufacturer: string;
  guid: string;
  anchor: number;
}

export function readProfiles(bytes: VenueBytes, texts: TextList): Map<string, VenueProfile> {
  const found: FoundProfile[] = [];
  for (let i = 0; i + 1 < texts.count; i++) {
    const a = texts.at(i);
    const b = texts.at(i + 1);
    if (a.text === "" || b.text === "" || bytes.u32(a.end) !== 1 || b.start !== a.end + 4 || bytes.u32(b.end) !== 0) continue;
    const guid = bytes.guid(b.end + 4);
    if (!guid) continue;
    found.push({ name: a.text, manufacturer: b.text, guid, anchor: b.end + 4 });
  }
  const profiles = new Map<string, VenueProfile>();
  for (let p = 0; p < found.length; p++) {
    const next = p + 1 < found.length ? found[p + 1]!.anchor : bytes.length;
    const profile: VenueProfile = { name: found[p]!.name, manufacturer: found[p]!.manufacturer, modes: [], cells: [], attributes: [] };
    readModes(bytes, texts, found[p]!.anchor, next, profile);
    if (!profiles.has(found[p]!.guid)) profiles.set(found[p]!.guid, profile);
  }
  return profiles;
}

interface ModeName {
  index: number;
  channels: number;
}

function readModes(bytes: VenueBytes, texts: TextList, anchor: number, next: number, profile: VenueProfile): void {
  const names: ModeName[] = [];
  let last = false;
  for (let i = texts.firstFrom(anchor + 1); i < texts.count && texts.starts[i]! < next; i++) {
    const t = texts.at(i);
    if (t.text === "" || bytes.u32(t.start - 4) !== 1) continue;
    const channels = bytes.u32(t.start - 8);
    if (channels === null || channels > 512) continue;
    const more = bytes.reads(t.end, [4, null, 3, 5]);
    last = !more && bytes.reads(t.end, [null, null, 1, 1]);
    if (!more && !last) continue;
    if (names.length === VENUE_LIMITS.modeNumber + 1) return;
    names.push({ index: i, channels });
    if (last) break;
  }
  if (!last || bytes.u32(anchor + 41) !== 4 || bytes.u32(anchor + 49) !== names.length) return;
  profile.modes = names.map((n) => (n.channels === 0 ? null : n.channels));
  let sectionStart = firstSection(bytes, anchor, texts.starts[names[0]!.index]!);
  for (const name of names) {
    const modeStart = texts.starts[name.index]!;
    const read = sectionStart === null ? null : readCells(bytes, texts, sectionStart, modeStart);
    profile.cells.push(read ? read.cells : null);
    profile.attributes.push(read ? read.attributes : null);
    sectionStart = texts.ends[name.index]!;
  }
}

function firstSection(bytes: VenueBytes, anchor: number, before: number): number | null {
  for (let p = anchor + 54; p < before; p++) {
    if (bytes.u32(p) === 4 && bytes.u32(p + 8) === 3 && bytes.u32(p + 12) === 5) return p;
  }
  return null;
}

function readCells(
  bytes: VenueBytes,
  texts: TextList,
  section: number,
  modeName: number,
): { cells: ModeCells; attributes: ModeAttributes } | null {
  const count = bytes.u32(section + 4);
  if (bytes.u32(section) !== 4 || count === null || count < 1 || count > VENUE_LIMITS.cellsPerMode) return null;
  const cellStarts: number[] = [];
  const list: ProfileAttribute[] = [];
  const first = section + 8;
  for (let e = first; e <= modeName - 8; e++) {
    if (bytes.u32(e) === 3 && bytes.u32(e + 4) === 5 && (e === first || startsAfterCellName(bytes, texts, e))) {
      if (cellStarts.length === count) return null;
      cellStarts.push(e);
      continue;
    }
    if (bytes.u32(e) === 2 && bytes.u32(e + 8) === 1 && cellStarts.length > 0) {
      const attribute = readAttribute(bytes, e, cellStarts.length - 1);
      if (attribute) list.push(attribute);
    }
  }
  if (cellStarts.length !== count) return null;
  let declared = 0;
  for (const start of cellStarts) declared += bytes.u32(start + 8) ?? 0;
  return {
    cells: { count, panTilt: panTiltCell(list) },
    attributes: { list, complete: declared > 0 && declared === list.length },
  };
}

// The byte before is 0 and a collected text preceded by a u32 1 ends exactly here.
function startsAfterCellName(bytes: VenueBytes, texts: TextList, e: number): boolean {
  if (bytes.u8(e - 1) !== 0) return false;
  const name = texts.endingAt(e);
  return name >= 0 && bytes.u32(texts.starts[name]! - 4) === 1;
}

function panTiltCell(list: readonly ProfileAttribute[]): number | null {
  const panCells = new Set(list.filter((a) => a.id === PAN).map((a) => a.cell));
  const tiltCells = new Set(list.filter((a) => a.id === TILT).map((a) => a.cell));
  if (panCells.size !== 1 || tiltCells.size !== 1) return null;
  const [pan] = panCells;
  return tiltCells.has(pan!) ? pan! : null;
}

// u32 2, its id, u32 1, its name (light check), then its record; any mismatch drops it.
function readAttribute(bytes: VenueBytes, e: number, cell: number): ProfileAttribute | null {
  const id = bytes.u32(e + 4);
  const name = bytes.lightText(e + 12);
  if (id === null || !name) return null;
  const r = name.end;
  if (!bytes.reads(r, [1, 1]) || bytes.u16(r + 8) !== 0) return null;
  const fineFlag = bytes.u32(r + 10);
  const channel = bytes.u32(r + 14);
  const fine = bytes.u32(r + 18);
  if ((fineFlag !== 1 && fineFlag !== 2) || channel === null || channel > 511 || fine === null || fine > 511) return null;
  if (!bytes.reads(r + 22, [1, 1]) || bytes.u16(r + 30) !== 0 || bytes.u8(r + 32) !== 0 || bytes.u8(r + 33) !== 1) return null;
  if (!bytes.reads(r + 34, [1, 1])) return null;
  const second = bytes.lightText(r + 42);
  if (!second) return null;
  const rangeCount = bytes.u32(second.end);
  if (rangeCount === null || rangeCount > VENUE_LIMITS.rangesPerAttribute) return null;
  const ranges: ValueRange[] = [];
  let at = second.end + 4;
  for (let i = 0; i < rangeCount; i++) {
    const from = bytes.u16(at + 4);
    const to = bytes.u16(at + 6);
    if (bytes.u32(at) !== 4 || from === null || to === null || bytes.u32(at + 8) !== 1) return null;
    const rangeName = bytes.lightText(at + 12);
    if (!rangeName || bytes.u32(rangeName.end) !== 0) return null;
    const action = bytes.u32(rangeName.end + 4);
    if (action === null || bytes.u8(rangeName.end + 8) === null) return null;
    ranges.push({ from, to, action });
    at = rangeName.end + 9;
  }
  const from = bytes.u32(at);
  const to = bytes.u32(at + 4);
  if (from === null || to === null || to < from) return null;
  return { cell, id, channel, fine: fineFlag === 2 ? fine : null, from, to, ranges };
}
