import { describe, expect, it } from "vitest";
import type { ImportResult } from "../../library/import/fixtureFiles/fixtureFile";
import type { FixtureProfile } from "../../library/profile";
import { fixtureFileIo } from "../../base/bridge/dialogs";
import { importFixtureFromFile } from "../../library/import/fixtureFiles/fixtureFileDialogs";
import { importIntoLibrary, replaceInLibrary, type UserFixtureStore } from "../../library/import/fixtureFiles/importIntoLibrary";
import { patchPlan } from "./patchNote";
import { showPatchOps } from "./showPatch";
import type { FixtureLibrary } from "../../library/library";
import type { ShowFixture } from "../../show/showDocument";

const lightAt = (address: number, universe = 0): ShowFixture => ({
  id: `l${address}`, name: `L${address}`, fixtureId: "par", modeId: "m", universe, address, position: [0, 0, 0], rotation: [0, 0, 0],
});

describe("the patch note", () => {
  const ops = showPatchOps({ get: () => undefined, mode: () => ({ footprint: 6 }) as ReturnType<FixtureLibrary["mode"]> });
  // Lights of 6 channels every 12 channels: gaps of 6 to the end of the universe.
  const checkerboard = Array.from({ length: 42 }, (_, i) => lightAt(1 + i * 12));
  const next = (lights: ShowFixture[], needed: number) => ops.freeAddress(lights, 0, needed);

  it.each<[string, Parameters<typeof patchPlan>[0], { note: string; fits: boolean; start?: number; useNextFree?: number | null }]>([
    [
      "four 6-channel lights without 24 free channels in a row",
      { footprint: 6, quantity: 4, sameAddress: false, typed: null, nextFree: next(checkerboard, 24) },
      { note: "No room for 24 channels in this universe.", fits: false },
    ],
    [
      "a typed start too near the end",
      { footprint: 6, quantity: 4, sameAddress: false, typed: 500, nextFree: 1 },
      { note: "Needs channels 500–523, past 512.", fits: false },
    ],
    [
      "one shared address needs one footprint",
      { footprint: 6, quantity: 3, sameAddress: true, typed: null, nextFree: next(checkerboard, 6) },
      { note: "6 ch · all 3 at 7–12", fits: true, start: 7 },
    ],
    [
      "each light's range listed",
      { footprint: 6, quantity: 3, sameAddress: false, typed: null, nextFree: 1 },
      { note: "6 ch each · 1–6, 7–12, 13–18", fits: true, start: 1, useNextFree: null },
    ],
    [
      "more than six lights: five, an ellipsis and the last",
      { footprint: 1, quantity: 8, sameAddress: false, typed: 10, nextFree: 1 },
      { note: "1 ch each · 10, 11, 12, 13, 14, …, 17", fits: true, start: 10, useNextFree: 1 },
    ],
  ])("%s", (_, choice, expected) => {
    const plan = patchPlan(choice);
    expect({ note: plan.note, fits: plan.fits }).toEqual({ note: expected.note, fits: expected.fits });
    if (expected.start !== undefined) expect(plan.start).toBe(expected.start);
    if (expected.useNextFree !== undefined) expect(plan.useNextFree).toBe(expected.useNextFree);
  });

  it("finds the next free address after the lights of that universe only", () => {
    expect(next([lightAt(1), lightAt(7), lightAt(1, 1)], 6)).toBe(13);
    expect(next([lightAt(1), lightAt(13)], 6)).toBe(7);
    expect(next([], 513)).toBeNull();
  });
});

function fixture(revision: number, extra: Partial<FixtureProfile> = {}): FixtureProfile {
  return {
    id: "user/acme-par-x1y2",
    manufacturer: "Acme",
    model: "Par",
    category: "uplight",
    mount: "floor",
    physical: {},
    modes: [{ id: "3ch", name: "3 channels", blocks: [{ part: "head", channels: ["red", "green", "blue"] }] }],
    user: { revision, updated: "2026-01-01T00:00:00Z" },
    ...extra,
  };
}

function store(mine?: FixtureProfile, failure?: string): UserFixtureStore & { saved: FixtureProfile[] } {
  const saved: FixtureProfile[] = [];
  return {
    saved,
    userCopy: (id) => (mine && mine.id === id ? mine : undefined),
    save: async (def) => {
      if (failure) throw new Error(failure);
      saved.push(def);
    },
  };
}

describe("importIntoLibrary", () => {
  it.each<[string, FixtureProfile | undefined, ImportResult, { note?: string; offer?: string; shown?: { id: string; isNew: boolean }; saved: number }]>([
    ["a new fixture is saved and shown as new", undefined, { def: fixture(1) }, { shown: { id: "user/acme-par-x1y2", isNew: true }, saved: 1 }],
    [
      "the same edit is shown and nothing saved",
      fixture(2),
      { def: fixture(2) },
      { note: "You already have this version of Acme Par.", shown: { id: "user/acme-par-x1y2", isNew: false }, saved: 0 },
    ],
    [
      "the same source read back with its keys in another order saves nothing",
      fixture(2, { source: { key: "6d1a", library: "gdtf" } } as Partial<FixtureProfile>),
      { def: fixture(2, { source: { library: "gdtf", key: "6d1a" } } as Partial<FixtureProfile>) },
      { note: "You already have this version of Acme Par.", shown: { id: "user/acme-par-x1y2", isNew: false }, saved: 0 },
    ],
    [
      "a converted file that differs asks to replace",
      fixture(2),
      { def: fixture(1, { model: "Par", description: "other" }), converted: true },
      { offer: "You have another version of Acme Par. Replace yours with this one?", saved: 0 },
    ],
    [
      "a later edit in the file",
      fixture(2),
      { def: fixture(5) },
      { offer: "You have an earlier edit of Acme Par (edit 2); the file has edit 5. Replace yours?", saved: 0 },
    ],
    [
      "an older edit in the file",
      fixture(5),
      { def: fixture(2) },
      { offer: "Your Acme Par is a later edit (edit 5) than the file's (edit 2). Replace yours anyway?", saved: 0 },
    ],
    ["a file that is no fixture says so", undefined, { error: "This isn't a fixture file." }, { note: "This isn't a fixture file.", saved: 0 }],
  ])("%s", async (_, mine, result, expected) => {
    const user = store(mine);
    const outcome = await importIntoLibrary(result, user);
    expect(outcome.note?.text).toBe(expected.note);
    expect(outcome.offer?.text).toBe(expected.offer);
    expect(outcome.show).toEqual(expected.shown);
    expect(user.saved).toHaveLength(expected.saved);
  });

  it("replaces a changed copy with the revision after the user's", async () => {
    const user = store(fixture(4));
    const outcome = await importIntoLibrary({ def: fixture(1, { description: "new" }), converted: true }, user);
    expect(outcome.offer!.def.user?.revision).toBe(5);
    expect(await replaceInLibrary(outcome.offer!.def, user)).toEqual({ show: { id: "user/acme-par-x1y2", isNew: false } });
    expect(user.saved.map((d) => d.description)).toEqual(["new"]);
  });

  it("keeps a same copy's new source, and ignores a failure to save it", async () => {
    const user = store(fixture(2));
    await importIntoLibrary({ def: fixture(2, { source: { library: "gdtf", version: "9" } }) }, user);
    expect(user.saved.map((d) => d.source)).toEqual([{ library: "gdtf", version: "9" }]);
    const failing = store(fixture(2), "disk full");
    const outcome = await importIntoLibrary({ def: fixture(2, { source: { library: "gdtf" } }) }, failing);
    expect(outcome.note?.text).toBe("You already have this version of Acme Par.");
  });

  it.each([
    ["refused by the checks", fixture(1, { modes: [] }), undefined, /^Couldn't import it: .+\.$/],
    ["thrown by the native side", fixture(1), "the disk is full", /^Couldn't import it: the disk is full$/],
  ])("says why a save failed: %s", async (_, def, failure, expected) => {
    const outcome = await importIntoLibrary({ def }, store(undefined, failure));
    expect(outcome.note).toEqual({ text: expect.stringMatching(expected), error: true });
    expect(outcome.show).toBeUndefined();
  });
});

describe("importing a picked file through the native dialogs", () => {
  const io = (read: () => Promise<unknown>) =>
    fixtureFileIo(
      { exportFixtureFile: async () => {}, readFixtureFile: read },
      { openFile: async () => "/home/dj/file", saveFile: async () => "/home/dj/out.json" },
    );
  it.each<[string, () => Promise<unknown>, unknown]>([
    ["a JSON file that is no fixture", async () => [1, 2, 3], { error: "This isn't a fixture file." }],
    ["a JSON object of another program", async () => ({ hello: "world" }), { error: "This isn't a lumvik fixture file." }],
    ["a text that is no fixture file", async () => "not xml at all", { error: "This isn't a fixture file." }],
  ])("%s", async (_, read, expected) => {
    expect(await importFixtureFromFile(io(read))).toEqual(expected);
  });
  it("passes on the native reader's refusal of a damaged archive", async () => {
    const refused = io(async () => Promise.reject("/home/dj/file: no description.xml in the archive"));
    await expect(importFixtureFromFile(refused)).rejects.toBe("/home/dj/file: no description.xml in the archive");
  });
});
