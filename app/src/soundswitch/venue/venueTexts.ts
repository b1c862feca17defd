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
    return firstAtLeast(this.starts, offset);
  }

  // The text that ends exactly at `offset`, or -1.
  endingAt(offset: number): number {
    const i = firstAtLeast(this.ends, offset);
    return this.ends[i] === offset ? i : -1;
  }
}

// Texts neither overlap nor touch out of order, so their starts and ends both ascend.
function firstAtLeast(sorted: readonly number[], value: number): number {
  let lo = 0;
  let hi = sorted.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (sorted[mid]! < value) lo = mid + 1;
    else hi = mid;
  }
  return lo;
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
