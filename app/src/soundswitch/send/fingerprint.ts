// What identifies a sent look or autoloop: a 64-bit hash of its request's compact JSON,
// without the slot, so the same item in any slot has the same fingerprint.
const mul = Math.imul;

/** 64-bit string hash over UTF-16 units, as 16 lower-case hexadecimal digits. */
export function fingerprintText(text: string): string {
  let h1 = 3735928559 | 0;
  let h2 = 1103547991 | 0;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    h1 = mul(h1 ^ c, 2654435761);
    h2 = mul(h2 ^ c, 1597334677);
  }
  h1 = mul(h1 ^ (h1 >>> 16), 2246822507) ^ mul(h2 ^ (h2 >>> 13), 3266489909);
  h2 = mul(h2 ^ (h2 >>> 16), 2246822507) ^ mul(h1 ^ (h1 >>> 13), 3266489909);
  const hex = (h: number): string => (h >>> 0).toString(16).padStart(8, "0");
  return hex(h2) + hex(h1);
}
