// Which open-library data the build takes in: the Open Fixture Library's upstream commit
// (its UPSTREAM_COMMIT file beside the fixtures folder) and the QLC+ data package's
// version, for the settings' credits. Null for data the build did not find.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { oflDir, qlcplusDir } from "./collect";

export interface LibrarySources {
  oflCommit: string | null;
  /** The upstream project's own licence text (its LICENSE file). */
  oflLicense: string | null;
  qlcplusVersion: string | null;
  /** The Apache License 2.0 terms and conditions, as the system keeps them. */
  apacheLicense: string | null;
}

const readText = (path: string | undefined): string | null => (path && existsSync(path) ? readFileSync(path, "utf8") : null);

function apacheTerms(): string | null {
  const text = readText("/usr/share/common-licenses/Apache-2.0");
  const end = text?.indexOf("END OF TERMS AND CONDITIONS") ?? -1;
  return text && end >= 0 ? text.slice(0, end + "END OF TERMS AND CONDITIONS".length).trim() : null;
}

export function librarySources(): LibrarySources {
  const ofl = oflDir();
  const commitFile = ofl ? join(dirname(ofl), "UPSTREAM_COMMIT") : undefined;
  const commit = commitFile && existsSync(commitFile) ? readFileSync(commitFile, "utf8").trim().split(/\s+/)[0] : "";
  let qlcplusVersion: string | null = null;
  if (qlcplusDir()) {
    try {
      qlcplusVersion = execFileSync("dpkg-query", ["-W", "-f=${Version}", "qlcplus-data"], { encoding: "utf8" }).trim() || null;
    } catch {
      qlcplusVersion = null;
    }
  }
  return {
    oflCommit: /^[0-9a-f]{7,40}$/.test(commit) ? commit : null,
    oflLicense: ofl ? readText(join(dirname(ofl), "LICENSE"))?.trim() ?? null : null,
    qlcplusVersion,
    apacheLicense: qlcplusVersion ? apacheTerms() : null,
  };
}
