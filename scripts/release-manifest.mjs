// Writes a release's update manifest (latest.json) and its release notes (release-notes.md):
//   node scripts/release-manifest.mjs <out-dir> <version> <archive> <signature-file> <url> <target> <notes-json>
// The manifest offers <version> for <target> with the archive's address, size, SHA-256 and
// signature; its notes are this version's entry of <notes-json> as plain text, and its
// releaseNotes every entry up to this version, for the update sheet to pick from.
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [outDir, version, archivePath, signaturePath, url, target, notesPath] = process.argv.slice(2);
if (!notesPath) throw new Error("usage: release-manifest.mjs <out-dir> <version> <archive> <signature> <url> <target> <notes-json>");

const parts = (v) => v.split(".").map(Number);
const notNewer = (a, b) => {
  const [x, y] = [parts(a), parts(b)];
  for (let i = 0; i < 3; i++) if (x[i] !== y[i]) return x[i] < y[i];
  return true;
};
const headings = { breaking: "Breaking changes", new: "New", improved: "Improved", fixed: "Fixed" };

const releases = JSON.parse(readFileSync(notesPath, "utf8")).filter((entry) => notNewer(entry.version, version));
const own = releases.find((entry) => entry.version === version);
const sections = new Map();
for (const note of own?.notes ?? []) {
  const heading = headings[note.type] ?? "Other";
  sections.set(heading, [...(sections.get(heading) ?? []), `- ${note.text.en}`]);
}
const notes = [...sections].map(([heading, items]) => `## ${heading}\n${items.join("\n")}`).join("\n\n");

const archive = readFileSync(archivePath);
const manifest = {
  version,
  notes,
  pub_date: new Date().toISOString().replace(/\.\d+Z$/, "Z"),
  platforms: {
    [target]: {
      url,
      size: archive.length,
      sha256: createHash("sha256").update(archive).digest("hex"),
      signature: readFileSync(signaturePath).toString("base64"),
    },
  },
  releaseNotes: releases,
};
writeFileSync(join(outDir, "latest.json"), `${JSON.stringify(manifest, null, 2)}\n`);
writeFileSync(join(outDir, "release-notes.md"), `# lumvik ${version}\n\n${notes || "Small improvements behind the scenes."}\n`);
