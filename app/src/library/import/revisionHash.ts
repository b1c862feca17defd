// A short content hash of a profile: any change but its own revision stamp changes it.

import type { FixtureProfile } from "../profile";

export function fnv1a(text: string): number {
  let hash = 2166136261;
  for (let i = 0; i < text.length; i++) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash;
}

function withoutStamp(source: object): object {
  const { revision: _revision, declined: _declined, ...kept } = source as Record<string, unknown>;
  return kept;
}

export function revisionHash(profile: FixtureProfile): string {
  // The profile's own key order stays: the JSON text is what is hashed.
  const stripped = Object.fromEntries(
    Object.entries(profile).map(([k, v]) => [k, k === "source" && v && typeof v === "object" ? withoutStamp(v) : v]),
  );
  return fnv1a(JSON.stringify(stripped)).toString(36);
}
