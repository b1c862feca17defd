import type { Page } from "playwright-core";
import type { ShowFixture } from "../src/show/showDocument";

// The stage benchmarks' rig, the same in Chromium and in the real program: rows of the
// library's generic RGBW wash heads (9-channel mode, 56 to a universe) hanging above the
// stage, haze 0.35, and DMX that moves and recolours every head.

export const HEAD_CHANNELS = 9;
export const HEADS_PER_UNIVERSE = Math.floor(512 / HEAD_CHANNELS);

export function heads(count: number): ShowFixture[] {
  const perRow = Math.min(count, 20);
  return Array.from({ length: count }, (_, i) => ({
    id: `head-${i}`,
    name: `Head ${i + 1}`,
    fixtureId: "generic/wash-rgbw",
    modeId: "9ch",
    universe: Math.floor(i / HEADS_PER_UNIVERSE),
    address: 1 + (i % HEADS_PER_UNIVERSE) * HEAD_CHANNELS,
    position: [((i % perRow) - (perRow - 1) / 2) * 0.6, 3.2 + Math.floor(i / perRow) * 0.3, -3 + Math.floor(i / perRow) * 0.8],
    rotation: [0, 0, 0],
    placement: "hanging",
  }));
}

export function rigShow(count: number): Record<string, unknown> {
  return { version: 15, haze: 0.35, updatedAt: "2026-01-01T00:00:00.000Z", roomLight: 0.2, fixtures: heads(count) };
}

export function universesOf(count: number): number {
  return Math.max(1, Math.ceil(count / HEADS_PER_UNIVERSE));
}

// The values of one universe of the rig at `t` seconds: every head lit, moving and changing
// colour. Written as a plain function of its arguments so that it can also run in a page.
export function rigUniverse(universe: number, count: number, t: number, perUniverse = HEADS_PER_UNIVERSE, channels = HEAD_CHANNELS): Uint8Array {
  const data = new Uint8Array(512);
  for (let k = 0; k < perUniverse && universe * perUniverse + k < count; k++) {
    const i = universe * perUniverse + k;
    const a = k * channels;
    data[a] = 128 + 60 * Math.sin(t * 0.9 + i * 0.4);
    data[a + 1] = 128 + 50 * Math.cos(t * 0.7 + i * 0.3);
    data[a + 3] = 255;
    data[a + 4] = 255;
    data[a + 5] = 128 + 127 * Math.sin(t + i);
    data[a + 6] = 128 + 127 * Math.sin(t * 1.3 + i);
    data[a + 7] = 128 + 127 * Math.sin(t * 1.7 + i);
  }
  return data;
}

// Chromium's test page: the rig's DMX through the DMX channel of the shell's test double,
// 40 times a second.
export async function startDmx(page: Page, channel: number, count: number): Promise<void> {
  await page.evaluate(
    ([id, n, universeSource, perUniverse, channels]) => {
      const w = window as unknown as { __benchTimer?: number; __lumvik: { channel(id: number, b64: string): void } };
      if (w.__benchTimer) clearInterval(w.__benchTimer);
      const universe = new Function(`return (${universeSource})`)() as (u: number, n: number, t: number, per: number, ch: number) => Uint8Array;
      const universes = Math.max(1, Math.ceil(n / perUniverse));
      const t0 = performance.now();
      w.__benchTimer = window.setInterval(() => {
        const t = (performance.now() - t0) / 1000;
        let text = "";
        for (let u = 0; u < universes; u++) {
          text += String.fromCharCode(u & 0xff, u >> 8, 0, 2);
          for (const b of universe(u, n, t, perUniverse, channels)) text += String.fromCharCode(b);
        }
        w.__lumvik.channel(id, btoa(text));
      }, 25);
    },
    [channel, count, rigUniverse.toString(), HEADS_PER_UNIVERSE, HEAD_CHANNELS] as const,
  );
}
