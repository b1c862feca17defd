import { describe, expect, it } from "vitest";
import type { FixtureProfile } from "../../profile";
import { compareFixtureImport, fixtureFileName, ownFixtureFile, readOwnFixtureFile } from "./fixtureFile";
import { importFixtureFile, importGdtf } from "./importFixtureFile";

const userPar: FixtureProfile = {
  id: "user/acme-par-ab12",
  manufacturer: "Acme",
  model: "Par",
  category: "uplight",
  mount: "floor",
  physical: { sizeMm: [180, 180, 140], beamAngleDeg: 25 },
  modes: [{ id: "3ch", name: "3 channels", blocks: [{ part: "head", channels: ["red", "green", "blue"] }] }],
  user: { revision: 3, updated: "2026-01-01T00:00:00.000Z", declinedRevision: 2 },
} as unknown as FixtureProfile;

const oflPar = {
  name: "Mega Par",
  manufacturerKey: "american-dj",
  fixtureKey: "mega-par",
  categories: ["Color Changer"],
  availableChannels: {
    Red: { capability: { type: "ColorIntensity", color: "Red" } },
    Green: { capability: { type: "ColorIntensity", color: "Green" } },
    Blue: { capability: { type: "ColorIntensity", color: "Blue" } },
  },
  modes: [{ name: "3ch", channels: ["Red", "Green", "Blue"] }],
};

const qxfPar = `<?xml version="1.0"?><FixtureDefinition><Manufacturer>Acme</Manufacturer><Model>Mega Par</Model><Type>Color Changer</Type>
  <Channel Name="Red" Preset="IntensityRed"/><Mode Name="1ch"><Channel Number="0">Red</Channel></Mode></FixtureDefinition>`;

const gdtfPar = (id: string) => `<GDTF DataVersion="1.2"><FixtureType Name="Mega Par" Manufacturer="Acme" FixtureTypeID="${id}">
  <Wheels><Wheel Name="Gobos"><Slot Name="Open"/><Slot Name="Star"/><Slot Name="Ring"/></Wheel></Wheels>
  <Geometries><Geometry Name="Body"><Beam Name="Beam"/></Geometry></Geometries>
  <DMXModes><DMXMode Name="Basic" Geometry="Body"><DMXChannels>
    <DMXChannel Offset="1" Geometry="Body"><LogicalChannel Attribute="ColorAdd_R"><ChannelFunction Name="R" Attribute="ColorAdd_R" DMXFrom="0/1"/></LogicalChannel></DMXChannel>
    <DMXChannel Offset="2" Geometry="Body"><LogicalChannel Attribute="Gobo1"><ChannelFunction Name="Gobo" Attribute="Gobo1" Wheel="Gobos" DMXFrom="0/1">
      <ChannelSet Name="Open" DMXFrom="0/1" WheelSlotIndex="1"/><ChannelSet Name="Star" DMXFrom="80/1" WheelSlotIndex="2"/><ChannelSet Name="Ring" DMXFrom="160/1" WheelSlotIndex="3"/>
    </ChannelFunction></LogicalChannel></DMXChannel>
  </DMXChannels></DMXMode></DMXModes></FixtureType></GDTF>`;

function def(result: ReturnType<typeof importFixtureFile>): FixtureProfile {
  if ("error" in result) throw new Error(result.error);
  return result.def;
}

describe("the own fixture file", () => {
  it("reads back what it exported, and the two compare as the same", () => {
    const file = ownFixtureFile(userPar);
    expect(file).toMatchObject({ format: "lumvik-fixture", formatVersion: 1 });
    expect((file.user as Record<string, unknown>).declinedRevision).toBeUndefined();
    const back = def(readOwnFixtureFile(JSON.parse(JSON.stringify(file))));
    expect(back).toEqual({ ...userPar, user: { revision: 3, updated: "2026-01-01T00:00:00.000Z" } });
    expect(compareFixtureImport(back, userPar)).toEqual({ kind: "same" });
  });

  it.each([
    [null, "This isn't a fixture file."],
    [[1], "This isn't a fixture file."],
    [{ format: "other" }, "This isn't a lumvik fixture file."],
    [{ format: "lumvik-fixture", formatVersion: "1" }, "This fixture file is damaged: it has no format version."],
    [{ format: "lumvik-fixture", formatVersion: 2 }, "This fixture file was made by a newer lumvik. Update lumvik to import it."],
    [{ ...ownFixtureFile(userPar), id: "generic/par-rgb" }, "This file doesn't hold a fixture made by a DJ, so it can't be imported."],
    [{ ...ownFixtureFile(userPar), modes: [] }, "This fixture can't be used: no modes."],
  ])("refuses %j", (value, error) => {
    expect(readOwnFixtureFile(value)).toEqual({ error });
  });

  it.each([
    [{ manufacturer: "Éclairage", model: "Pâr 64" }, "eclairage-par-64.lumvikfixture.json"],
    [{ manufacturer: "", model: "" }, "fixture.lumvikfixture.json"],
  ])("names the file of %j", (profile, name) => {
    expect(fixtureFileName(profile as FixtureProfile)).toBe(name);
  });

  it("compares own files by revision", () => {
    const newer = { ...userPar, user: { revision: 5 } } as FixtureProfile;
    expect(compareFixtureImport(newer, userPar)).toEqual({ kind: "newer", have: 3, incoming: 5 });
    expect(compareFixtureImport(userPar, newer)).toEqual({ kind: "older", have: 5, incoming: 3 });
    expect(compareFixtureImport(userPar, undefined)).toEqual({ kind: "new" });
  });
});

describe("importing other formats", () => {
  it("names an unknown maker key in words", () => {
    const profile = def(importFixtureFile(oflPar));
    expect(profile.manufacturer).toBe("American Dj");
    expect(profile.id).toBe("user/american-dj-mega-par-ofl");
    expect(profile.source).toMatchObject({ library: "ofl", key: "american-dj/mega-par" });
    expect(profile.user?.revision).toBe(1);
  });

  it("uses the library's maker name when its slug matches", () => {
    expect(def(importFixtureFile(oflPar, ["American DJ"])).manufacturer).toBe("American DJ");
  });

  it("keeps a QLC+ and a GDTF copy of one fixture apart", () => {
    const qlc = def(importFixtureFile(qxfPar));
    const gdtf = def(importFixtureFile(gdtfPar("{ABCDEF12-3456-7890-ABCD-EF1234567890}")));
    expect(qlc.id).toBe("user/acme-mega-par-qlcplus");
    expect(gdtf.id).toBe("user/acme-mega-par-gdtf-abcdef");
  });

  it("imports a GDTF fixture with its modes, wheel and gobo pictures", () => {
    const profile = def(importGdtf(gdtfPar("B1C2"), { rid: 42, creator: "Maker", uploader: "Uploader" }));
    expect(profile.modes.map((m) => m.name)).toEqual(["2 channels (Basic)"]);
    expect(profile.wheels?.gobo?.slots).toEqual([{ name: "Open" }, { name: "Star", pattern: "dotCloud" }, { name: "Ring", pattern: "pebbles" }]);
    expect(profile.id).toBe("user/acme-mega-par-gdtf-b1c2");
    expect(profile.source).toMatchObject({ library: "gdtf", version: "42", authors: ["Maker"], uploader: "Uploader" });
    expect((profile.source as Record<string, unknown>).revision).toBeUndefined();
  });

  it("compares converted imports by content", () => {
    const first = def(importFixtureFile(oflPar));
    const again = def(importFixtureFile(oflPar));
    expect(compareFixtureImport(again, first, true)).toEqual({ kind: "same" });
    expect(compareFixtureImport(again, { ...first, model: "Edited" }, true)).toEqual({ kind: "changed" });
  });

  it.each([
    ["plain text", "hello"],
    ["a GDTF that is no fixture type", "<GDTF></GDTF>"],
    ["a number", 5],
  ])("says %s is no fixture file", (_label, value) => {
    expect(importFixtureFile(value)).toEqual({ error: "This isn't a fixture file." });
  });

  it("explains why a GDTF fixture cannot be used", () => {
    const text = gdtfPar("x").replace('Offset="1"', 'Offset="600"').replace('Offset="2"', 'Offset="601"');
    expect(importGdtf(text)).toEqual({
      error: "This fixture can't be used: its DMX modes need more than one DMX address or universe, which lumvik can't patch yet.",
    });
  });
});
