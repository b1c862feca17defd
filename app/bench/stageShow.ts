import type { Page } from "playwright-core";
import type { ShowFixture } from "../src/show/showDocument";

// The benchmarks' show: rows of generic RGBW wash heads (test page profiles, 7 channels each)
// hanging above the stage, and a DMX feed that moves and recolours them.

export function heads(count: number): ShowFixture[] {
  const perRow = Math.min(count, 20);
  return Array.from({ length: count }, (_, i) => ({
    id: `head-${i}`,
    name: `Head ${i + 1}`,
    fixtureId: "generic/wash-rgbw",
    modeId: "7ch",
    universe: Math.floor(i / 73),
    address: 1 + (i % 73) * 7,
    position: [((i % perRow) - (perRow - 1) / 2) * 0.6, 3.2 + Math.floor(i / perRow) * 0.3, -3 + Math.floor(i / perRow) * 0.8],
    rotation: [0, 0, 0],
    placement: "hanging",
  }));
}

// Moves every head and changes its colour, 40 times a second, through the DMX channel.
export async function startDmx(page: Page, channel: number, count: number): Promise<void> {
  await page.evaluate(
    ([id, n]) => {
      const w = window as unknown as { __benchTimer?: number; __lumvik: { channel(id: number, b64: string): void } };
      if (w.__benchTimer) clearInterval(w.__benchTimer);
      const universes = Math.max(1, Math.ceil(n / 73));
      const t0 = performance.now();
      w.__benchTimer = window.setInterval(() => {
        const t = (performance.now() - t0) / 1000;
        const parts: number[] = [];
        for (let u = 0; u < universes; u++) {
          const data = new Uint8Array(512);
          for (let k = 0; k < 73 && u * 73 + k < n; k++) {
            const i = u * 73 + k;
            const a = k * 7;
            data[a] = 128 + 60 * Math.sin(t * 0.9 + i * 0.4);
            data[a + 1] = 128 + 50 * Math.cos(t * 0.7 + i * 0.3);
            data[a + 2] = 255;
            data[a + 3] = 128 + 127 * Math.sin(t + i);
            data[a + 4] = 128 + 127 * Math.sin(t * 1.3 + i);
            data[a + 5] = 128 + 127 * Math.sin(t * 1.7 + i);
          }
          parts.push(u & 0xff, u >> 8, 0, 2, ...data);
        }
        let text = "";
        for (const b of parts) text += String.fromCharCode(b);
        w.__lumvik.channel(id, btoa(text));
      }, 25);
    },
    [channel, count] as const,
  );
}
