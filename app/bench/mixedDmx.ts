import type { Page } from "playwright-core";
import { pageBundle } from "./program/programStage";

// The mixed rig's DMX through the shell double's DMX channel, 40 times a second, from the rig's
// own module bundled into the page.
export async function startMixedDmx(page: Page, channel: number, heads: number): Promise<void> {
  await page.evaluate(`${await pageBundle("../mixedRig.ts", "__mixedRig")}; window.__mixedRig = __mixedRig;`);
  await page.evaluate(
    ([id, n]) => {
      const w = window as unknown as { __mixedRig: typeof import("./mixedRig"); __lumvik: { channel(id: number, b64: string): void } };
      const rig = w.__mixedRig;
      const t0 = performance.now();
      window.setInterval(() => {
        const t = (performance.now() - t0) / 1000;
        let text = "";
        for (let u = 0; u < rig.mixedUniverses(n); u++) {
          text += String.fromCharCode(u & 0xff, u >> 8, 0, 2);
          for (const b of rig.mixedUniverse(u, n, t)) text += String.fromCharCode(b);
        }
        w.__lumvik.channel(id, btoa(text));
      }, 25);
    },
    [channel, heads] as const,
  );
}
