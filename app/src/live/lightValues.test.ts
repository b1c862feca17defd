import { describe, expect, it } from "vitest";
import type { AttributeState, CompiledMode, FixtureModel } from "../library/fixtureModel";
import { DmxStore, encodeDmxFrames } from "./dmxStore";
import { lightValuesVersion, readLightValues, type LightValueSources } from "./lightValues";

describe("values a light is drawn from", () => {
  // A model whose mapSlots records where the values came from.
  const model = {
    mapSlots: (_m: CompiledMode, values: ArrayLike<number> | null, address: number): AttributeState => ({
      head: values ? { first: values[address - 1] } : {},
      ring: {},
      cells: [],
      live: values !== null,
    }),
  } as unknown as FixtureModel;
  const mode = { footprint: 3 } as unknown as CompiledMode;
  const light = { id: "l1", universe: 2, address: 10 };
  const player = (first: number) => ({
    read: (f: { id: string }) => (f.id === "l1" ? { head: { first }, ring: {}, cells: [], live: true } : null),
  });
  const store = new DmxStore();
  const universe = new Array(512).fill(0);
  universe[9] = 55;
  store.apply(encodeDmxFrames([{ portAddress: 2, data: universe }]));

  it.each<[string, Partial<LightValueSources>, number | undefined, boolean]>([
    ["live DMX at the light's address", {}, 55, true],
    ["the tester's held values win over live DMX", { tester: new Map([["l1", [66]]]) }, 66, true],
    ["a scene wins over the tester", { tester: new Map([["l1", [66]]]), scene: player(77) }, 77, true],
    ["an autoloop wins over a scene", { scene: player(77), autoloop: player(88) }, 88, true],
  ])("%s", (_name, sources, first, live) => {
    const state = readLightValues(model, light, mode, undefined, store, { autoloop: null, scene: null, tester: null, ...sources });
    expect(state.head.first).toBe(first);
    expect(state.live).toBe(live);
  });

  it("reads nothing from a universe that was never received", () => {
    const state = readLightValues(model, { ...light, universe: 3 }, mode, undefined, store, { autoloop: null, scene: null, tester: null });
    expect(state.live).toBe(false);
  });

  it("counts with the DMX store while live DMX alone feeds the lights", () => {
    const quiet = lightValuesVersion(store, { autoloop: null, scene: null, tester: null });
    expect(lightValuesVersion(store, { autoloop: null, scene: null, tester: null })).toBe(quiet);
    store.apply(encodeDmxFrames([{ portAddress: 2, data: [1] }]));
    expect(lightValuesVersion(store, { autoloop: null, scene: null, tester: null })).not.toBe(quiet);
  });

  it("keeps counting while the installed players show nothing", () => {
    const idle = { ...player(1), active: () => false };
    expect(lightValuesVersion(store, { autoloop: idle, scene: idle, tester: null })).toBe(store.version);
    expect(lightValuesVersion(store, { autoloop: null, scene: { ...idle, active: () => true }, tester: null })).toBeNull();
  });

  it.each<[string, Partial<LightValueSources>]>([
    ["the tester", { tester: new Map() }],
    ["a scene", { scene: player(1) }],
    ["an autoloop", { autoloop: player(1) }],
  ])("has no count while %s feeds values", (_name, sources) => {
    expect(lightValuesVersion(store, { autoloop: null, scene: null, tester: null, ...sources })).toBeNull();
  });
});
