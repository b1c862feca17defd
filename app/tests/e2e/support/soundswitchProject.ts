// Synthetic SoundSwitch projects for the tests, written by the project generator the native
// tests use (scripts/test-e2e.sh names it in LUMVIK_SOUNDSWITCH_GEN).
import { spawnSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

export function generateProject(folder: string, description: unknown): void {
  const generator = process.env.LUMVIK_SOUNDSWITCH_GEN;
  if (!generator) throw new Error("LUMVIK_SOUNDSWITCH_GEN names the project generator (scripts/test-e2e.sh sets it)");
  const file = `${folder}.json`;
  mkdirSync(join(folder, ".."), { recursive: true });
  writeFileSync(file, JSON.stringify(description));
  const run = spawnSync(generator, [file, folder], { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`the generator failed: ${run.stderr}`);
}
