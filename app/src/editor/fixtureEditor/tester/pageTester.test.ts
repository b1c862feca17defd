import { describe, expect, it } from "vitest";
import { parRgb } from "../../../library/builtin/pars";
import { compileMode } from "../../../library/compile";
import { modelFromLibrary } from "../../../library/fixtureModel";
import { FixtureLibrary } from "../../../library/library";
import { DmxStore } from "../../../live/dmxStore";
import { lightValuesVersion, readLightValues, type LightValueSources } from "../../../live/lightValues";
import type { ShowFixture } from "../../../show/showDocument";
import { FixtureTester } from "./fixtureTester";
import { connectTester, startTest } from "./pageTester";

const library = new FixtureLibrary([parRgb]);
const light: ShowFixture = { id: "p1", name: "Par", fixtureId: parRgb.id, modeId: "4ch", universe: 0, address: 10, position: [0, 0, 0], rotation: [0, 0, 0] };

describe("the tester on the stage", () => {
  it("feeds the stage held values before live DMX while a light is tested, and lets a quiet stage rest again after", () => {
    const tester = new FixtureTester();
    const sources: LightValueSources = { autoloop: null, scene: null, tester: null };
    const stop = connectTester(tester, sources);
    const store = new DmxStore();
    const mode = compileMode(parRgb.modes.find((m) => m.id === "4ch")!, parRgb);
    const read = () => readLightValues(modelFromLibrary(library), light, mode, undefined, store, sources).head;

    expect(startTest(light, tester, library, store)).toBe(true);
    expect(tester.get("p1")).toEqual([0, 0, 0, 0]); // no DMX yet: nothing lit
    tester.set("p1", [0, 1], 255);
    expect(read()).toMatchObject({ dimmer: 255, red: 255, green: 0 });
    expect(lightValuesVersion(store, sources)).toBeNull(); // drawn every frame while tested

    tester.stop("p1");
    expect(sources.tester).toBeNull();
    expect(read()).toMatchObject({ dimmer: 0, red: 0 });
    expect(lightValuesVersion(store, sources)).toBe(store.changes);
    stop();
  });

  it("does not start a light whose fixture the library doesn't know", () => {
    const tester = new FixtureTester();
    expect(startTest({ ...light, fixtureId: "user/gone" }, tester, library, new DmxStore())).toBe(false);
    expect(tester.testing()).toEqual([]);
  });
});
