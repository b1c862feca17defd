// Turns what the user picked (an own fixture file, an Open Fixture Library definition,
// a QLC+ file or a GDTF description) into a user profile, or into a text for the user.

import { makeUserId } from "../../ids";
import type { FixtureProfile } from "../../profile";
import { cantBeUsed, kNotAFixtureFile, readOwnFixtureFile, type ImportResult } from "./fixtureFile";
import { makeLibraryDefinition } from "../makeLibraryDefinition";
import type { LibraryName, OflDefinition, SourceDescription } from "../oflSchema";
import { kNotGdtf, looksLikeGdtf, readGdtf } from "../gdtf/readGdtf";
import { readQxf } from "../readQxf";
import { keyToWords, slug } from "../text";

export interface ShareDetails {
  rid: number | string;
  creator: string;
  uploader: string;
}

export const kGdtfShareSite = "https://gdtf-share.com/";

function finish(fixture: OflDefinition, source: SourceDescription, id: string): ImportResult {
  const result = makeLibraryDefinition(fixture, { ...source, id });
  if ("skip" in result) return { error: cantBeUsed(result.skip + ".") };
  const def = result.def as FixtureProfile & { source?: Record<string, unknown> };
  const { revision: _revision, declined: _declined, ...source_ } = def.source ?? {};
  return { def: { ...def, id, source: source_, user: { revision: 1, updated: new Date().toISOString() } } as FixtureProfile, converted: true };
}

function convert(library: LibraryName, fixture: OflDefinition, manufacturer: string, key: string | undefined): ImportResult {
  const maker = manufacturer.trim() || "Unknown";
  const name = typeof fixture.name === "string" ? fixture.name : "";
  const source: SourceDescription = { library, key: key ?? `${slug(maker)}/${slug(name)}`, manufacturer: maker };
  return finish(fixture, source, makeUserId(maker, name, library));
}

export function importGdtf(text: string, share?: ShareDetails): ImportResult {
  let read;
  try {
    if (!looksLikeGdtf(text)) return { error: kNotAFixtureFile };
    read = readGdtf(text);
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    if (message === kNotGdtf) return { error: kNotAFixtureFile };
    return { error: cantBeUsed(message.charAt(0).toLowerCase() + message.slice(1)) };
  }
  const manufacturer = read.manufacturer || "Unknown";
  const name = typeof read.fixture.name === "string" ? read.fixture.name : "";
  const hex = read.fixtureTypeId.replace(/[^0-9a-f]/g, "").slice(0, 6);
  const id = makeUserId(manufacturer, name, hex ? `gdtf-${hex}` : "gdtf");
  const source: SourceDescription = {
    library: "gdtf",
    id,
    key: read.fixtureTypeId || `${slug(manufacturer)}/${slug(name)}`,
    manufacturer,
  };
  if (share) {
    source.version = String(share.rid);
    source.url = kGdtfShareSite;
    source.authors = [share.creator];
    source.uploader = share.uploader;
    source.license = "Downloaded from GDTF Share under its terms of use; the file's author keeps its rights";
  }
  return finish(read.fixture, source, id);
}

export function importFixtureFile(value: unknown, makers: readonly string[] = []): ImportResult {
  if (typeof value === "string") {
    if (looksLikeGdtf(value)) return importGdtf(value);
    try {
      const read = readQxf(value);
      return convert("qlcplus", read.fixture, read.manufacturer, undefined);
    } catch {
      return { error: kNotAFixtureFile };
    }
  }
  if (value && typeof value === "object" && !Array.isArray(value)) {
    const record = value as Record<string, unknown>;
    if (record.format === undefined && Array.isArray(record.modes) && typeof record.name === "string") {
      const makerKey = typeof record.manufacturerKey === "string" ? record.manufacturerKey : "";
      const manufacturer = makers.find((m) => slug(m) === makerKey) ?? keyToWords(makerKey);
      const key =
        typeof record.manufacturerKey === "string" && typeof record.fixtureKey === "string"
          ? `${record.manufacturerKey}/${record.fixtureKey}`
          : undefined;
      return convert("ofl", record as OflDefinition, manufacturer, key);
    }
  }
  return readOwnFixtureFile(value);
}
