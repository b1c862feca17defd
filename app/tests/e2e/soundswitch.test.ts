import { describe, expect, it } from "vitest";
import { spawnSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { invoke, useProgram } from "./support";

// A synthetic SoundSwitch project, written by the project generator the native tests use.
function generateProject(folder: string, description: unknown): void {
  const generator = process.env.LUMVIK_SOUNDSWITCH_GEN;
  if (!generator) throw new Error("LUMVIK_SOUNDSWITCH_GEN names the project generator (scripts/test-e2e.sh sets it)");
  const file = `${folder}.json`;
  mkdirSync(join(folder, ".."), { recursive: true });
  writeFileSync(file, JSON.stringify(description));
  const run = spawnSync(generator, [file, folder], { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`the generator failed: ${run.stderr}`);
}

describe("SoundSwitch projects through the real shell", () => {
  const program = useProgram();

  it("lists the default project, reads it whole and hears that SoundSwitch is not running", async () => {
    const project = join(program.home, "Music", "SoundSwitch", "default.ssproj");
    generateProject(project, {
      ssproj: { id: "e2e-project", version: { major: 2, minor: 11, hotfix: 3 } },
      venueFile: "sample",
      autoloops: [{ slot: 5, name: "Dynamic Autoloop 5" }],
    });

    expect(await invoke(program.session, "soundswitch_projects")).toEqual({
      ok: [{ path: project, source: "default", exists: true }],
    });

    const read = (await invoke(program.session, "soundswitch_read", { path: project })).ok as Record<string, unknown>;
    const venueFile = readFileSync(join(project, "SoundSwitchVenues.bin"));
    expect(read.path).toBe(project);
    expect(read.id).toBe("e2e-project");
    expect(read.version).toEqual({ major: 2, minor: 11, hotfix: 3, build: 0 });
    expect(Buffer.from(read.venues as string, "base64").equals(venueFile)).toBe(true);
    expect(read.venuesSize).toBe(venueFile.length);
    expect(await invoke(program.session, "soundswitch_venues_saved", { path: project })).toEqual({ ok: read.venuesSavedMs });

    expect(await invoke(program.session, "soundswitch_running")).toEqual({ ok: "no" });
  });
});
