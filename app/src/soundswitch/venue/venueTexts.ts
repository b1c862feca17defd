// The reader's one pass over the bytes for texts: a valid text field (strict check) at the
// current offset is recorded and the scan goes on at its end, else one byte on.
import type { FoundText, VenueBytes } from "./venueBytes";

export class TextList {
  readonly starts: number[] = [];
  readonly ends: number[] = [];
  readonly values: string[] = [];

  get count(): number {
    return this.starts.length;
  }

  at(index: number): FoundText {
    return { start: this.starts[index]!, end: this.ends[index]!, text: this.values[index]! };
  }

  // The first text starting at or after `offset`.
  firstFrom(offset: number): number {
    let lo = 0;
    let hi = this.starts.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (this.starts[mid]! < offset) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  }

  // The text that ends exactly at `offset`, or -1.
  endingAt(offset: number): number {
    let lo = 0;
    let hi = this.ends.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (this.ends[mid]! < offset) lo = mid + 1;
      else hi = mid;
    }
    return lo < this.ends.length && this.ends[lo] === offset ? lo : -1;
  }
}

export function scanTexts(bytes: VenueBytes): TextList {
  const list = new TextList();
  const b = bytes.bytes;
  const length = bytes.length;
  let at = 0;
  while (at + 6 <= length) {
    // A field's count is 1 to 301: its two high bytes are zero and its second at most 1.
    if (b[at + 2] === 0 && b[at + 3] === 0 && b[at + 1]! <= 1) {
      const found = bytes.strictText(at);
      if (found) {
        list.starts.push(found.start);
        list.ends.push(found.end);
        list.values.push(found.text);
        at = found.end;
        continue;
      }
    }
    at++;
  }
  return list;
}
