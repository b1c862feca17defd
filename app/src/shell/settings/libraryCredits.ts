// The credits of the open fixture libraries built into this program, with where their
// data comes from and under which licence.
export interface LibrarySources {
  oflCommit: string | null;
  oflLicense: string | null;
  qlcplusVersion: string | null;
  apacheLicense: string | null;
}

export interface LibraryCredit {
  name: string;
  licence: string;
  text: string;
}

const authorsNote = 'Each fixture\'s authors are listed in its "meta.authors".';

/** One credit per library whose data this build holds, Open Fixture Library first. */
export function libraryCredits(sources: LibrarySources): LibraryCredit[] {
  const credits: LibraryCredit[] = [];
  if (sources.oflCommit) {
    credits.push({
      name: "Open Fixture Library",
      licence: "MIT",
      text: [
        "Fixture definitions from the Open Fixture Library, https://open-fixture-library.org",
        "(https://github.com/OpenLightingProject/open-fixture-library),",
        `at upstream commit ${sources.oflCommit}.`,
        authorsNote,
        "",
        "The Open Fixture Library is released under the MIT License:",
        "",
        sources.oflLicense ?? "MIT License",
      ].join("\n"),
    });
  }
  if (sources.qlcplusVersion) {
    credits.push({
      name: "QLC+",
      licence: "Apache-2.0",
      text: [
        "Fixture definitions from QLC+, https://www.qlcplus.org",
        "(the resources/fixtures folder of https://github.com/mcallegari/qlcplus),",
        `as packaged by Debian in qlcplus-data ${sources.qlcplusVersion}.`,
        "Copyright Massimo Callegari, Heikki Junnila and the QLC+ contributors.",
        authorsNote,
        "",
        "Changes: lumvik converted each definition from QLC+'s .qxf format into the Open Fixture",
        "Library's JSON schema and leaves out the ones it can't draw.",
        "",
        sources.apacheLicense ?? "Licensed under the Apache License, Version 2.0.",
      ].join("\n"),
    });
  }
  return credits;
}
