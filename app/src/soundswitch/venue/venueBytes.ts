// Little-endian reads over a venue file's bytes, its text fields and GUIDs. A read that would
// run past `end` gives null, so every caller checks before it uses a value.

const MAX_TEXT_UNITS = 301;

export interface FoundText {
  start: number;
  end: number;
  text: string;
}

export class VenueBytes {
  readonly length: number;

  constructor(readonly bytes: Uint8Array) {
    this.length = bytes.length;
  }

  u8(at: number, end = this.length): number | null {
    return at >= 0 && at + 1 <= end ? this.bytes[at]! : null;
  }

  u16(at: number, end = this.length): number | null {
    if (at < 0 || at + 2 > end) return null;
    return this.bytes[at]! | (this.bytes[at + 1]! << 8);
  }

  u32(at: number, end = this.length): number | null {
    if (at < 0 || at + 4 > end) return null;
    const b = this.bytes;
    return (b[at]! | (b[at + 1]! << 8) | (b[at + 2]! << 16) | (b[at + 3]! << 24)) >>> 0;
  }

  // The u32s from `at` on equal `expected`; null in `expected` matches any value.
  reads(at: number, expected: readonly (number | null)[], end = this.length): boolean {
    for (let i = 0; i < expected.length; i++) {
      const value = this.u32(at + i * 4, end);
      if (value === null) return false;
      const want = expected[i];
      if (want !== null && want !== undefined && value !== want) return false;
    }
    return true;
  }

  isZero(at: number, count: number): boolean {
    for (let i = 0; i < count; i++) if (this.bytes[at + i] !== 0) return false;
    return true;
  }

  // The GUID text of the 16 bytes at `at`; "" for 16 zero bytes, null past the end.
  guid(at: number, end = this.length): string | null {
    if (at < 0 || at + 16 > end) return null;
    return guidText(this.bytes.subarray(at, at + 16));
  }

  // A text field whose units all pass the strict check: none below U+0020, in U+007F..U+009F
  // or U+FFFE and above, and surrogates only as pairs.
  strictText(at: number, end = this.length): FoundText | null {
    return this.text(at, end, true);
  }

  // The light check: every unit but the last at least U+0020, decoded unit by unit.
  lightText(at: number, end = this.length): FoundText | null {
    return this.text(at, end, false);
  }

  private text(at: number, end: number, strict: boolean): FoundText | null {
    const units = this.unitCount(at, end);
    if (units === null) return null;
    const b = this.bytes;
    let text = "";
    const last = at + 4 + (units - 1) * 2;
    for (let p = at + 4; p < last; p += 2) {
      const unit = b[p]! | (b[p + 1]! << 8);
      if (unit < 0x20) return null;
      if (strict && ((unit >= 0x7f && unit <= 0x9f) || unit >= 0xfffe)) return null;
      if (strict && unit >= 0xd800 && unit <= 0xdfff) {
        // Only a high surrogate directly followed by a low one within the text.
        if (unit > 0xdbff || p + 2 >= last) return null;
        const next = b[p + 2]! | (b[p + 3]! << 8);
        if (next < 0xdc00 || next > 0xdfff) return null;
        text += String.fromCharCode(unit, next);
        p += 2;
        continue;
      }
      text += String.fromCharCode(unit);
    }
    return { start: at, end: last + 2, text };
  }

  // n of a field at `at` when 1 <= n <= 301, the units fit and the last one is 0.
  private unitCount(at: number, end: number): number | null {
    const b = this.bytes;
    if (at < 0 || at + 4 > end || b[at + 2] !== 0 || b[at + 3] !== 0) return null;
    const units = b[at]! | (b[at + 1]! << 8);
    if (units < 1 || units > MAX_TEXT_UNITS) return null;
    const fieldEnd = at + 4 + units * 2;
    if (fieldEnd > end || b[fieldEnd - 2] !== 0 || b[fieldEnd - 1] !== 0) return null;
    return units;
  }
}

// Stored order to text: the first four, the next two and the next two bytes each reversed,
// the last eight in order; lower-case 8-4-4-4-12.
const TEXT_ORDER = [3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15];
const HEX = "0123456789abcdef";

export function guidText(stored: Uint8Array): string {
  let zero = true;
  for (let i = 0; i < 16; i++) if (stored[i] !== 0) zero = false;
  if (zero) return "";
  let text = "";
  for (let i = 0; i < 16; i++) {
    if (i === 4 || i === 6 || i === 8 || i === 10) text += "-";
    const byte = stored[TEXT_ORDER[i]!]!;
    text += HEX[byte >> 4]! + HEX[byte & 15]!;
  }
  return text;
}
