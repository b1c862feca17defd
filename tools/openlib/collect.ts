// Reads the open-library sources the build ships — Open Fixture Library definitions and
// Debian's QLC+ definitions — into one file per maker and the index of every fixture.

import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { makeLibraryDefinition } from "../../app/src/library/import/makeLibraryDefinition";
import type { OflDefinition } from "../../app/src/library/import/oflSchema";
import { openLibraryId } from "../../app/src/library/import/openLibraryId";
import { kNotQxf, readQxf } from "../../app/src/library/import/readQxf";
import { slug } from "../../app/src/library/import/text";
import type { OpenRow } from "../../app/src/library/library";

export interface OpenLibraryBuild {
  rows: OpenRow[];
  files: Map<string, Record<string, OflDefinition>>; // "ofl/<maker>" → key → definition
  stats: {
    read: number;
    converted: number;
    hidden: number;
    refused: Map<string, number>; // reason kind → count
    unreadable: number;
  };
}

const repoRoot = fileURLToPath(new URL("../..", import.meta.url));

export function oflDir(): string | undefined {
  const dir = process.env.OFL_DIR || resolve(repoRoot, "..", "shared", "open-fixture-library", "fixtures");
  return existsSync(dir) ? dir : undefined;
}

export function qlcplusDir(): string | undefined {
  const dir = process.env.QLCPLUS_DIR || "/usr/share/qlcplus/fixtures";
  return existsSync(dir) ? dir : undefined;
}

function folders(dir: string): string[] {
  return readdirSync(dir)
    .filter((name) => statSync(join(dir, name)).isDirectory())
    .sort();
}

// A refusal reason without the fixture's own details, so that reasons can be counted.
function reasonKind(reason: string): string {
  return reason.split("; ")[0].replace(/"[^"]*"/g, "\"…\"").replace(/\d+/g, "N");
}

export function collectOpenLibrary(): OpenLibraryBuild {
  const build: OpenLibraryBuild = {
    rows: [],
    files: new Map(),
    stats: { read: 0, converted: 0, hidden: 0, refused: new Map(), unreadable: 0 },
  };
  const ids = new Set<string>();
  const byModel = new Map<string, string>(); // slug(maker)/slug(model) → canonical row id

  const add = (library: "ofl" | "qlcplus", maker: string, key: string, manufacturer: string, definition: OflDefinition) => {
    build.stats.read++;
    const id = openLibraryId(library, key);
    const result = makeLibraryDefinition(definition, { library, key, manufacturer });
    if ("skip" in result) {
      const kind = reasonKind(result.skip);
      build.stats.refused.set(kind, (build.stats.refused.get(kind) ?? 0) + 1);
      return;
    }
    if (ids.has(id)) {
      build.stats.refused.set("same id as another definition", (build.stats.refused.get("same id as another definition") ?? 0) + 1);
      return;
    }
    ids.add(id);
    build.stats.converted++;
    const file = `${library}/${maker}`;
    const fixtures = build.files.get(file) ?? {};
    fixtures[key] = definition;
    build.files.set(file, fixtures);
    const profile = result.def;
    const row: OpenRow = {
      id,
      library,
      key,
      file,
      manufacturer,
      model: profile.model,
      category: profile.category,
      modes: profile.modes.map((m) => [m.name, m.blocks.reduce((n, b) => n + b.channels.length * (b.part === "cells" ? b.repeat ?? 1 : 1), 0)]),
    };
    const model = `${slug(manufacturer)}/${slug(profile.model)}`;
    const canonical = byModel.get(model);
    if (canonical) {
      row.hidden = "duplicate";
      row.same = canonical;
      build.stats.hidden++;
    } else byModel.set(model, id);
    build.rows.push(row);
  };

  const ofl = oflDir();
  if (ofl) {
    const makers = JSON.parse(readFileSync(join(ofl, "manufacturers.json"), "utf8")) as Record<string, { name?: string }>;
    for (const maker of folders(ofl)) {
      const manufacturer = makers[maker]?.name ?? maker;
      for (const file of readdirSync(join(ofl, maker)).filter((f) => f.endsWith(".json")).sort()) {
        let definition: OflDefinition;
        try {
          definition = JSON.parse(readFileSync(join(ofl, maker, file), "utf8")) as OflDefinition;
        } catch {
          build.stats.read++;
          build.stats.unreadable++;
          continue;
        }
        add("ofl", maker, `${maker}/${file.replace(/\.json$/, "")}`, manufacturer, definition);
      }
    }
  }
  const qlc = qlcplusDir();
  if (qlc) {
    for (const maker of folders(qlc)) {
      for (const file of readdirSync(join(qlc, maker)).filter((f) => f.endsWith(".qxf")).sort()) {
        let read;
        try {
          read = readQxf(readFileSync(join(qlc, maker, file), "utf8"));
        } catch (error) {
          // Only a file that is no QLC+ definition is passed over; any other failure is a fault.
          if (!(error instanceof Error && error.message === kNotQxf)) throw error;
          build.stats.read++;
          build.stats.unreadable++;
          continue;
        }
        add("qlcplus", maker, `${maker}/${file.replace(/\.qxf$/, "")}`, read.manufacturer.trim() || "Unknown", read.fixture);
      }
    }
  }
  return build;
}
