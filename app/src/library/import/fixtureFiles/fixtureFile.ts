// The own fixture file ("lumvik-fixture"), its file name, and comparing an import with
// the copy the user already has.

import type { FixtureProfile } from "../../profile";
import { validateProfile } from "../../validate";

export type ImportResult = { def: FixtureProfile; converted?: true } | { error: string };

export type Comparison =
  | { kind: "new" }
  | { kind: "same" }
  | { kind: "changed" }
  | { kind: "newer"; have: number; incoming: number }
  | { kind: "older"; have: number; incoming: number };

export const kNotAFixtureFile = "This isn't a fixture file.";
const kNotOwnFile = "This isn't a lumvik fixture file.";
const kNoVersion = "This fixture file is damaged: it has no format version.";
const kNewer = "This fixture file was made by a newer lumvik. Update lumvik to import it.";
const kNotUserFixture = "This file doesn't hold a fixture made by a DJ, so it can't be imported.";
export const cantBeUsed = (problems: string) => `This fixture can't be used: ${problems}`;

export const kFixtureFormat = "lumvik-fixture";
export const kFixtureFormatVersion = 1;

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function fileSlug(text: string): string {
  return text
    .normalize("NFKD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "");
}

export function fixtureFileName(profile: Pick<FixtureProfile, "manufacturer" | "model">): string {
  return `${fileSlug(`${profile.manufacturer ?? ""} ${profile.model ?? ""}`) || "fixture"}.lumvikfixture.json`;
}

export function ownFixtureFile(profile: FixtureProfile): Record<string, unknown> {
  const { user, ...rest } = profile as FixtureProfile & { user?: Record<string, unknown> };
  const { declinedRevision: _declined, ...keptUser } = user ?? {};
  return { format: kFixtureFormat, formatVersion: kFixtureFormatVersion, ...rest, user: user ? keptUser : { revision: 0 } };
}

export function readOwnFixtureFile(value: unknown): ImportResult {
  if (!isObject(value)) return { error: kNotAFixtureFile };
  if (value.format !== kFixtureFormat) return { error: kNotOwnFile };
  const version = value.formatVersion;
  if (typeof version !== "number" || !Number.isInteger(version) || version < 1) return { error: kNoVersion };
  if (version > kFixtureFormatVersion) return { error: kNewer };
  const { format: _format, formatVersion: _version, ...rest } = value;
  if (typeof rest.id !== "string" || !rest.id.startsWith("user/")) return { error: kNotUserFixture };
  const problems = validateProfile(rest);
  if (problems.length > 0) return { error: cantBeUsed(problems.join("; ") + ".") };
  const user = isObject(rest.user) ? rest.user : {};
  return { def: { ...rest, user: { ...user, revision: typeof user.revision === "number" ? user.revision : 0 } } as unknown as FixtureProfile };
}

// Canonical JSON: keys sorted by code unit, undefined members dropped.
export function canonicalJson(value: unknown): string {
  if (Array.isArray(value)) return `[${value.map((v) => (v === undefined ? "null" : canonicalJson(v))).join(",")}]`;
  if (isObject(value)) {
    const keys = Object.keys(value)
      .filter((k) => value[k] !== undefined)
      .sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    return `{${keys.map((k) => `${JSON.stringify(k)}:${canonicalJson(value[k])}`).join(",")}}`;
  }
  return value === undefined ? "null" : JSON.stringify(value);
}

export function sameDefinition(a: unknown, b: unknown): boolean {
  return canonicalJson(a) === canonicalJson(b);
}

const revisionOf = (p: FixtureProfile): number => {
  const r = (p as { user?: { revision?: unknown } }).user?.revision;
  return typeof r === "number" ? r : 0;
};

export function compareFixtureImport(incoming: FixtureProfile, existing: FixtureProfile | undefined, converted = false): Comparison {
  if (!existing) return { kind: "new" };
  if (converted) {
    const strip = (p: FixtureProfile) => {
      const { user: _user, source: _source, ...rest } = p as FixtureProfile & { user?: unknown; source?: unknown };
      return rest;
    };
    return sameDefinition(strip(incoming), strip(existing)) ? { kind: "same" } : { kind: "changed" };
  }
  const have = revisionOf(existing);
  const next = revisionOf(incoming);
  if (next === have) return { kind: "same" };
  return next > have ? { kind: "newer", have, incoming: next } : { kind: "older", have, incoming: next };
}
