import { describe, expect, it } from "vitest";
import { createHash } from "node:crypto";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";

import { generateProject, invoke, useProgram } from "./support";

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

  it("sends a look from the page into a generated project: new venue file, backups and log on disk", async () => {
    const project = join(program.home, "Projects", "Club.ssproj");
    generateProject(project, { ssproj: { id: "c0ffee00-1234-4abc-9def-0123456789ab", version: { major: 2, minor: 11 } }, venueFile: "sample" });
    const venuePath = join(project, "SoundSwitchVenues.bin");
    const before = readFileSync(venuePath);
    const sha256 = (bytes: Buffer) => createHash("sha256").update(bytes).digest("hex");

    // The page's bridge calls exactly this: window.__lumvik.invoke("soundswitch_send_looks", { path, looks }).
    const look = {
      venue: "c0ffee00-1234-4abc-9def-0123456789ab",
      slot: 5,
      name: "Red",
      fadeIn: 1.5,
      lights: [{ cell: 1, intensity: 1, color: [255, 0, 0] }],
      fingerprint: "e2e0100c",
    };
    const sent = await invoke(program.session, "soundswitch_send_looks", { path: project, looks: [look] });
    expect(sent).toEqual({
      ok: [{ slot: 5, replaced: false, position: null }],
    });

    const after = readFileSync(venuePath);
    expect(after.equals(before)).toBe(false);
    // Backups sit in the program's data folder, one folder per project.
    const data = join(program.home, "data");
    const roots = readdirSync(data).map((name) => join(data, name, "soundswitch-backups")).filter((path) => existsSync(path));
    expect(roots).toHaveLength(1);
    const folders = readdirSync(roots[0]);
    expect(folders).toHaveLength(1);
    const folder = join(roots[0], folders[0]);
    const log = JSON.parse(readFileSync(join(folder, "log.json"), "utf8"));
    expect(log.sends).toHaveLength(1);
    const entry = log.sends[0];
    expect(entry).toMatchObject({
      backup: `before-${entry.atMs}.bin`,
      beforeSha256: sha256(before),
      afterSha256: sha256(after),
      undoneAtMs: null,
      looks: [{ venue: look.venue, slot: 5, name: "Red", position: null, fingerprint: "e2e0100c" }],
    });
    expect(readFileSync(join(folder, "first.bin")).equals(before)).toBe(true);
    expect(readFileSync(join(folder, entry.backup)).equals(before)).toBe(true);

    // The slot now reads as this program's own look.
    const slots = (await invoke(program.session, "soundswitch_look_slots", { path: project, venue: look.venue })).ok as Array<
      Record<string, unknown>
    >;
    expect(slots[4]).toMatchObject({ number: 5, name: "Red", empty: false, own: true, fingerprint: "e2e0100c", bank: "Warm" });
  });
});
