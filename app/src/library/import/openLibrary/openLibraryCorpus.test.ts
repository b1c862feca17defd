import { describe, expect, it } from "vitest";
import { collectOpenLibrary, oflDir, qlcplusDir } from "../../../../../tools/openlib/collect";
import { makeLibraryDefinition } from "../makeLibraryDefinition";
import { validateProfile } from "../../validate";

// Converts every definition the build ships and prints what became of them.
describe("the shipped open library", () => {
  it.runIf(oflDir() !== undefined || qlcplusDir() !== undefined)(
    "converts every definition without a crash, each into a valid profile with its row's id",
    () => {
      const build = collectOpenLibrary();
      const { stats } = build;
      const refused = [...stats.refused.entries()].sort((a, b) => b[1] - a[1]);
      console.log(
        [
          `open library: ${stats.read} definitions read, ${stats.converted} converted, ` +
            `${stats.unreadable + refused.reduce((n, [, c]) => n + c, 0)} refused, ${stats.hidden} hidden as duplicates, ` +
            `${build.files.size} files`,
          ...refused.map(([reason, count]) => `  refused ${count}× ${reason}`),
          stats.unreadable ? `  refused ${stats.unreadable}× unreadable file` : "",
        ].join("\n"),
      );
      expect(stats.converted).toBeGreaterThan(0);
      for (const row of build.rows) {
        const definition = build.files.get(row.file)?.[row.key];
        const result = makeLibraryDefinition(definition!, { library: row.library, key: row.key, manufacturer: row.manufacturer });
        if ("skip" in result) throw new Error(`${row.id}: ${result.skip}`);
        expect(result.def.id).toBe(row.id);
        expect(validateProfile(result.def)).toEqual([]);
        if (row.hidden) expect(build.rows.some((r) => r.id === row.same && !r.hidden)).toBe(true);
      }
    },
    120_000,
  );
});
