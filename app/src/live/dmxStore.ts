// The page's latest DMX values, 512 per port address, fed by the DMX channel.
// A message is records of: u16 LE port address, u16 LE length (at most 512), the bytes.

export const UNIVERSE_SIZE = 512;

export interface DmxRecord {
  portAddress: number;
  // A view into the message, not a copy.
  data: Uint8Array;
}

export interface UniverseRecord {
  data: Uint8Array;
  // The largest record length ever applied; it never shrinks.
  length: number;
  // Page time in ms of each channel's last change; 0 until it first changes.
  changedAt: Float64Array;
}

// A malformed record (over 512 or past the end) ends the message; earlier records stand.
export function parseDmxFrames(message: Uint8Array): DmxRecord[] {
  const records: DmxRecord[] = [];
  const view = new DataView(message.buffer, message.byteOffset, message.byteLength);
  let r = 0;
  while (message.byteLength - r >= 4) {
    const portAddress = view.getUint16(r, true);
    const length = view.getUint16(r + 2, true);
    r += 4;
    if (length > UNIVERSE_SIZE || r + length > message.byteLength) break;
    records.push({ portAddress, data: message.subarray(r, r + length) });
    r += length;
  }
  return records;
}

const pageNow = (): number => (typeof performance !== "undefined" ? performance.now() : Date.now());

export class DmxStore {
  readonly universes = new Map<number, UniverseRecord>();
  // Raised after every applied message and every clearing, so readers can skip quiet frames.
  version = 0;
  // Raised only when a message changed a value (or a universe's length) and at every
  // clearing: a peer that repeats the same values moves `version` but not this.
  changes = 0;
  // Page time in ms of the last clearing (0: never): every channel counts as changed then.
  clearedAt = 0;

  apply(message: Uint8Array, time: number = pageNow()): void {
    let changed = false;
    for (const { portAddress, data } of parseDmxFrames(message)) {
      let universe = this.universes.get(portAddress);
      if (!universe) {
        universe = { data: new Uint8Array(UNIVERSE_SIZE), length: 0, changedAt: new Float64Array(UNIVERSE_SIZE) };
        this.universes.set(portAddress, universe);
        changed = true;
      }
      const stored = universe.data;
      for (let n = 0; n < data.length; n++) {
        if (stored[n] !== data[n]) {
          stored[n] = data[n];
          universe.changedAt[n] = time;
          changed = true;
        }
      }
      if (data.length > universe.length) {
        universe.length = data.length;
        changed = true;
      }
    }
    this.version++;
    if (changed) this.changes++;
  }

  clear(time: number = pageNow()): void {
    this.universes.clear();
    this.clearedAt = time;
    this.version++;
    this.changes++;
  }

  portAddresses(): number[] {
    return [...this.universes.keys()].sort((a, b) => a - b);
  }
}

// One store per page.
export const dmxStore = new DmxStore();

// Builds a DMX channel message; the test double and the benchmarks feed pages with it.
export function encodeDmxFrames(records: readonly { portAddress: number; data: ArrayLike<number> }[]): Uint8Array {
  const size = records.reduce((n, r) => n + 4 + r.data.length, 0);
  const out = new Uint8Array(size);
  const view = new DataView(out.buffer);
  let w = 0;
  for (const { portAddress, data } of records) {
    view.setUint16(w, portAddress, true);
    view.setUint16(w + 2, data.length, true);
    out.set(Array.from(data), w + 4);
    w += 4 + data.length;
  }
  return out;
}
