import { describe, expect, it } from "vitest";
import { FixtureLibrary } from "../../library/library";
import { downloadAndTake, type TakeHost } from "./downloadAndTake";
import { downloadedCopy, sourceVersion } from "./downloadedCopy";
import type { ShareFixture } from "./shareTypes";

const description = `<GDTF DataVersion="1.2"><FixtureType Name="Mega Par" Manufacturer="Acme" FixtureTypeID="B1C2">
  <Geometries><Geometry Name="Body"><Beam Name="Beam"/></Geometry></Geometries>
  <DMXModes><DMXMode Name="Basic" Geometry="Body"><DMXChannels>
    <DMXChannel Offset="1" Geometry="Body"><LogicalChannel Attribute="ColorAdd_R"><ChannelFunction Name="R" Attribute="ColorAdd_R" DMXFrom="0/1"/></LogicalChannel></DMXChannel>
  </DMXChannels></DMXMode></DMXModes></FixtureType></GDTF>`;

const row: ShareFixture = {
  rid: 42, uuid: "B1C2", manufacturer: "Acme", fixture: "Mega Par", revision: "", uploader: "Manuf.",
  creator: "Acme Lab", lastModified: 0, filesize: 0, modes: [["Basic", 1]],
};

function recordingHost() {
  const seen: string[] = [];
  const host: TakeHost = {
    setFetching: (rid) => seen.push(`fetching ${rid}`),
    setError: (text) => seen.push(`error ${text}`),
    take: (id) => seen.push(`take ${id}`),
  };
  return { host, seen };
}

/** The user fixtures store as the native side keeps it, behind the bridge's three commands. */
function store(download: () => Promise<string>, saveFails = false) {
  const saved: Array<Record<string, unknown>> = [];
  return {
    saved,
    bridge: {
      gdtfShareDownload: download,
      saveUserFixture: async (fixture: unknown) => {
        if (saveFails) throw "lumvik never writes in a SoundSwitch project (/x)";
        saved.push(fixture as Record<string, unknown>);
      },
      listUserFixtures: async () => ({ fixtures: saved }),
    },
  };
}

describe("downloadAndTake", () => {
  it("keeps a new download as a user fixture once, then uses the copy it has", async () => {
    const library = new FixtureLibrary();
    const { bridge, saved } = store(async () => description);
    const first = recordingHost();
    await downloadAndTake(row, first.host, bridge as never, library);
    expect(first.seen).toEqual(["fetching 42", "error null", "take user/acme-mega-par-gdtf-b1c2", "fetching null"]);
    expect(saved).toHaveLength(1);
    expect(saved[0]!.source).toMatchObject({ library: "gdtf", key: "b1c2", version: "42", authors: ["Acme Lab"], uploader: "manufacturer" });
    expect(library.inLayer("user", "user/acme-mega-par-gdtf-b1c2")).toBeDefined();
    // The list names the fixture type in capitals; the copy is found all the same.
    expect(sourceVersion(downloadedCopy("B1C2", library))).toBe("42");

    const again = recordingHost();
    await downloadAndTake(row, again.host, bridge as never, library);
    expect(again.seen).toContain("take user/acme-mega-par-gdtf-b1c2");
    expect(saved).toHaveLength(1);
  });

  it.each([
    ["a refused download", () => Promise.reject({ code: "tooBig", message: "x" }), false, "error This GDTF file is too big for lumvik."],
    ["a file that is no fixture", async () => "<html/>", false, "error This isn't a fixture file."],
    ["a save the store refuses", async () => description, true,
      "error Couldn't import it: lumvik never writes in a SoundSwitch project (/x)"],
  ])("reports %s and takes nothing", async (_, download, saveFails, error) => {
    const { host, seen } = recordingHost();
    await downloadAndTake(row, host, store(download, saveFails).bridge as never, new FixtureLibrary());
    expect(seen).toEqual(["fetching 42", "error null", error, "fetching null"]);
  });
});
