import type { ShowFixture } from "../src/show/showDocument";

// The real visuals' rig for the program's stage benchmark: `heads` moving heads (washes and
// spots whose gobo, prism and focus move) hanging above the stage, among a fifth as many each
// of derbies, lasers, uplights and pixel tubes on the floor, over a glossy dance floor; each
// fixture on a slot of 24 channels (21 to a universe) that its DMX fills as it needs.

export const SLOT_CHANNELS = 24;
export const SLOTS_PER_UNIVERSE = Math.floor(512 / SLOT_CHANNELS);

type Kind = "wash" | "spot" | "derby" | "laser" | "uplight" | "tube";
const PROFILES: Record<Kind, [string, string]> = {
  wash: ["generic/wash-rgbw", "9ch"],
  spot: ["generic/spot", "11ch"],
  derby: ["generic/derby-rgbw", "6ch"],
  laser: ["generic/laser-rg", "3ch"],
  uplight: ["generic/par-rgb", "3ch"],
  tube: ["generic/pixel-tube-rgb", "24ch"],
};
const EFFECTS: Kind[] = ["derby", "laser", "uplight", "tube"];

export function mixedKinds(heads: number): Kind[] {
  const kinds: Kind[] = Array.from({ length: heads }, (_, i) => (i % 2 ? "spot" : "wash"));
  const each = Math.ceil(heads / 5);
  for (let j = 0; j < each; j++) kinds.push(...EFFECTS);
  return kinds;
}

export function mixedFixtures(heads: number): ShowFixture[] {
  const kinds = mixedKinds(heads);
  const perRow = Math.min(heads, 20);
  let floor = 0;
  return kinds.map((kind, k) => {
    const [fixtureId, modeId] = PROFILES[kind];
    const slot = { universe: Math.floor(k / SLOTS_PER_UNIVERSE), address: 1 + (k % SLOTS_PER_UNIVERSE) * SLOT_CHANNELS };
    if (kind === "wash" || kind === "spot") {
      const row = Math.floor(k / perRow);
      return {
        id: `head-${k}`, name: `Head ${k + 1}`, fixtureId, modeId, ...slot, placement: "hanging", rotation: [0, 0, 0],
        position: [((k % perRow) - (perRow - 1) / 2) * 0.6, 3.2 + row * 0.3, -3 + row * 0.8],
      };
    }
    const n = floor++;
    const across = ((n % 16) - 7.5) * 0.7;
    return {
      id: `${kind}-${k}`, name: `${kind} ${n + 1}`, fixtureId, modeId, ...slot, rotation: [0, 0, 0],
      position: [across, 0, -3.6 + Math.floor(n / 16) * 0.9],
    };
  });
}

export function mixedShow(heads: number): Record<string, unknown> {
  return {
    version: 15, haze: 0.35, updatedAt: "2026-01-01T00:00:00.000Z", roomLight: 0.2,
    fixtures: mixedFixtures(heads),
    objects: [{ id: "floor", kind: "dance-floor", ref: "dance-floor", position: [0, 0, -1], rotation: [0, 0, 0], params: { w: 8, d: 5, style: "wood" } }],
  };
}

export function mixedUniverses(heads: number): number {
  return Math.max(1, Math.ceil(mixedKinds(heads).length / SLOTS_PER_UNIVERSE));
}

const wave = (t: number, speed: number, phase: number) => 128 + 127 * Math.sin(t * speed + phase);

// One universe of the mixed rig at `t` seconds: every fixture lit and moving in its own way.
export function mixedUniverse(universe: number, heads: number, t: number): Uint8Array {
  const data = new Uint8Array(512);
  const kinds = mixedKinds(heads);
  for (let s = 0; s < SLOTS_PER_UNIVERSE; s++) {
    const k = universe * SLOTS_PER_UNIVERSE + s;
    if (k >= kinds.length) break;
    const v = (values: number[]) => values.forEach((x, i) => (data[s * SLOT_CHANNELS + i] = Math.max(0, Math.min(255, Math.round(x)))));
    const pan = 128 + 60 * Math.sin(t * 0.9 + k * 0.4);
    const tilt = 128 + 50 * Math.cos(t * 0.7 + k * 0.3);
    switch (kinds[k]) {
      case "wash":
        v([pan, tilt, 0, 255, 255, wave(t, 1, k), wave(t, 1.3, k), wave(t, 1.7, k), 0]);
        break;
      case "spot":
        // pan, tilt, speed, dimmer, shutter open, colour wheel, gobo wheel (turning), prism (turning), focus
        v([pan, tilt, 0, 255, 8, 8 * (Math.floor(t + k) % 8), 150, 150, wave(t, 0.5, k)]);
        break;
      case "derby":
        v([wave(t, 1, k), wave(t, 1.2, k + 1), wave(t, 1.4, k + 2), 0, 0, 120]);
        break;
      case "laser":
        v([255, 32 * (Math.floor(t / 2 + k) % 8), 60]);
        break;
      case "uplight":
        v([wave(t, 0.8, k), wave(t, 1.1, k), wave(t, 1.5, k)]);
        break;
      case "tube":
        v(Array.from({ length: 24 }, (_, c) => wave(t, 2, k + Math.floor(c / 3) * 0.6 + (c % 3) * 2)));
        break;
    }
  }
  return data;
}
