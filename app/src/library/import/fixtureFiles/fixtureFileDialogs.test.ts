import { describe, expect, it } from "vitest";
import type { FixtureProfile } from "../../profile";
import { exportFixtureToFile, importFixtureFromFile, type FixtureFileIo } from "./fixtureFileDialogs";
import { ownFixtureFile } from "./fixtureFile";

const profile = {
  id: "user/acme-par-0001",
  manufacturer: "Acme",
  model: "Par",
  category: "uplight",
  mount: "floor",
  physical: {},
  modes: [{ id: "1ch", name: "1 channel", blocks: [{ part: "head", channels: ["dimmer"] }] }],
  user: { revision: 2 },
} as unknown as FixtureProfile;

function fakeIo(chosen: string | null) {
  const calls: unknown[][] = [];
  const written = new Map<string, unknown>();
  const io: FixtureFileIo = {
    saveDialog: async (options) => (calls.push(["save", options]), chosen),
    openDialog: async (options) => (calls.push(["open", options]), chosen),
    exportFixtureFile: async (path, file) => void written.set(path, file),
    readFixtureFile: async (path) => written.get(path) ?? ownFixtureFile(profile),
  };
  return { io, calls, written };
}

describe("fixture files through the native dialogs", () => {
  it("exports to the chosen path and imports it back", async () => {
    const { io, calls, written } = fakeIo("/tmp/acme-par.lumvikfixture.json");
    expect(await exportFixtureToFile(profile, io)).toBe("/tmp/acme-par.lumvikfixture.json");
    expect(calls[0]).toEqual(["save", { defaultPath: "acme-par.lumvikfixture.json", filters: [{ name: "lumvik fixture", extensions: ["json"] }] }]);
    expect(written.get("/tmp/acme-par.lumvikfixture.json")).toMatchObject({ format: "lumvik-fixture", id: profile.id });
    expect(await importFixtureFromFile(io)).toEqual({ def: profile });
  });

  it("does nothing when the user cancels", async () => {
    const { io, written } = fakeIo(null);
    expect(await exportFixtureToFile(profile, io)).toBeNull();
    expect(await importFixtureFromFile(io)).toBeNull();
    expect(written.size).toBe(0);
  });
});
