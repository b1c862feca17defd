import { describe, expect, it } from "vitest";
import { FixtureLibrary, type OpenRow } from "../../library";
import { loadOpenLibrary, makeOpenLoader, type OpenLibraryModules } from "./openLibrary";

const par = (name: string) => ({
  name,
  categories: ["Color Changer"],
  availableChannels: { Red: { capability: { type: "ColorIntensity", color: "Red" } } },
  modes: [{ name: "1ch", channels: ["Red"] }],
});

const row = (id: string, key: string, file: string): OpenRow => ({
  id,
  library: "ofl",
  key,
  file,
  manufacturer: "Acme",
  model: key.split("/")[1],
  category: "uplight",
  modes: [["1 channel (1ch)", 1]],
});

function modules() {
  const loads: string[] = [];
  const built: OpenLibraryModules = {
    index: async () => ({
      fixtures: [row("ofl/acme/one", "acme/one", "ofl/acme"), row("ofl/acme/two", "acme/two", "ofl/acme"), row("ofl/other/three", "other/three", "ofl/other")],
    }),
    files: {
      "ofl/acme": async () => (loads.push("ofl/acme"), { fixtures: { "acme/one": par("one"), "acme/two": par("two") } }),
      "ofl/other": async () => (loads.push("ofl/other"), { fixtures: { "other/three": par("three") } }),
    },
  };
  return { built, loads };
}

describe("the open library in the page", () => {
  it("installs the index and loads a maker's file once, when its fixtures are asked for", async () => {
    const library = new FixtureLibrary();
    const { built, loads } = modules();
    await loadOpenLibrary(library, built);
    expect(library.openRow("ofl/acme/two")?.model).toBe("two");
    expect(loads).toEqual([]);
    await Promise.all([library.loadOpen(["ofl/acme/one"]), library.loadOpen(["ofl/acme/two"])]);
    await library.loadOpen(["ofl/acme/one", "ofl/acme/two"]);
    expect(loads).toEqual(["ofl/acme"]);
    expect(library.get("ofl/acme/two")?.model).toBe("two");
    expect(library.layerOf("ofl/acme/one")).toBe("open");
    expect(library.get("ofl/other/three")).toBeUndefined();
  });

  it("fails for a file the build does not have", async () => {
    await expect(makeOpenLoader(modules().built.files)("ofl/nobody")).rejects.toThrow("No open-library file ofl/nobody");
    await expect(makeOpenLoader(modules().built.files)("constructor")).rejects.toThrow("No open-library file constructor");
  });
});
