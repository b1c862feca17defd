import { describe, expect, it } from "vitest";
import type { AttributeState, CompiledMode, FixtureModel } from "../library/fixtureModel";
import { DmxStore, encodeDmxFrames } from "./dmxStore";
import { lightValuesChangedSince, lightValuesVersion, readLightValues, type LightValueSources } from "./lightValues";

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

  describe("whether a light's values changed since it was read", () => {
    const none: LightValueSources = { autoloop: null, scene: null, tester: null };
    // Channels 10..12 are the light's; at page time 100 one channel changes, then the light is read at 200.
    const at = (changes: [number, number][], cleared = 0) => {
      const quiet = new DmxStore();
      quiet.apply(encodeDmxFrames([{ portAddress: 2, data: new Array(512).fill(0) }]), 50);
      for (const [channel, time] of changes) {
        const data = new Array(512).fill(0);
        data[channel - 1] = 9;
        quiet.apply(encodeDmxFrames([{ portAddress: 2, data }]), time);
      }
      if (cleared) {
        quiet.clear(cleared);
        quiet.apply(encodeDmxFrames([{ portAddress: 2, data: new Array(512).fill(0) }]), cleared);
      }
      return quiet;
    };
    it.each<[string, DmxStore, Partial<LightValueSources>, boolean]>([
      ["its channel changed before the read: no", at([[11, 100]]), {}, false],
      ["its last channel changed after the read: yes", at([[12, 250]]), {}, true],
      ["a neighbour's channel changed after: no", at([[13, 250], [9, 250]]), {}, false],
      ["the store was cleared after (its values back to none): yes", at([[11, 100]], 250), {}, true],
      ["its universe was never received: yes", new DmxStore(), {}, true],
      ["the tester feeds it: yes", at([]), { tester: new Map() }, true],
    ])("%s", (_name, dmx, sources, changed) => {
      expect(lightValuesChangedSince(light, 3, 200, dmx, { ...none, ...sources })).toBe(changed);
    });
  });
});
