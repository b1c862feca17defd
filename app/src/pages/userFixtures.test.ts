import { describe, expect, it } from "vitest";
import { BUILT_IN_PROFILES } from "../library/builtin/index";
import { FixtureLibrary } from "../library/library";
import type { UserFixtureList } from "../base/bridge/types";
import { readUserFixtures } from "./userFixtures";

const par = (id: string, model = "Par") => ({
  id,
  manufacturer: "Acme",
  model,
  category: "uplight",
  mount: "floor",
  physical: {},
  modes: [{ id: "3ch", name: "3 channels", blocks: [{ part: "head", channels: ["red", "green", "blue"] }] }],
});

const listing = (list: UserFixtureList) => ({ listUserFixtures: () => Promise.resolve(list) });

describe("reading the user's fixtures at page start", () => {
  it("keeps the listed fixtures in the library's user layer, beside the built-in ones", async () => {
    const library = new FixtureLibrary(BUILT_IN_PROFILES);
    const rejected = await readUserFixtures(
      listing({
        fixtures: [par("user/acme-par"), par("user/broken", "")],
        broken: [{ file: "bad.json", reason: "not JSON" }],
      }),
      library,
    );
    expect(library.get("user/acme-par")?.model).toBe("Par");
    expect(library.layerOf("user/acme-par")).toBe("user");
    expect(library.mode("user/acme-par", "3ch")?.footprint).toBe(3);
    expect(library.get("generic/spot")).toBeDefined();
    expect(library.get("user/broken")).toBeUndefined();
    expect(rejected).toEqual([{ id: "user/broken", problems: ["no model"] }]);
  });

  it("rejects with the command's error and leaves the library as it was", async () => {
    const library = new FixtureLibrary(BUILT_IN_PROFILES);
    const version = library.version;
    const failing = { listUserFixtures: () => Promise.reject("/home/x/fixtures: Permission denied") };
    await expect(readUserFixtures(failing, library)).rejects.toBe("/home/x/fixtures: Permission denied");
    expect(library.version).toBe(version);
  });
});
