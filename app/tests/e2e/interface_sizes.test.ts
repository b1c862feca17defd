import { describe, it } from "vitest";

import { clickPagePoint, PAGE_BOX, pageOrigin, useProgram } from "./support";
import { checkEveryControl, setInterfaceSize } from "./support/interfaceSizes";

// The top bar and the stage's toolbar at every interface size in the editor's default window:
// every control visible and taking the X pointer's click; and at 150 %, "2D" and "Front" work.
// (The smallest window: interface_sizes_smallest.test.ts.)

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

describe("the top bar and the stage's toolbar at every interface size, in the default window", () => {
  const program = useProgram();

  it("keeps every control visible and clickable", () => checkEveryControl(program, 1280, 720), 540_000);

  it("at 150 % in the default window, the 2D button shows the floor plan and Front brings back the stage", async () => {
    const { session } = program;
    await setInterfaceSize(program, 1.5);
    await sleep(600);
    const origin = await pageOrigin(session);
    const press = async (name: string) => {
      const at = await session.waitFor<[number, number]>(
        `${PAGE_BOX}
         const e = [...document.querySelectorAll(".top-bar button")].find((b) => b.getClientRects().length > 0 && (b.textContent.trim() === arguments[0]));
         if (!e) return null;
         const r = pageBox(e);
         return [r.left + r.width / 2, r.top + r.height / 2];`,
        10_000,
        name,
      );
      await clickPagePoint(session, at, origin);
    };
    await press("2D");
    await session.waitFor(`return !!document.querySelector(".floor-plan");`, 15_000);
    await press("Front");
    await session.waitFor(`return !document.querySelector(".floor-plan");`, 15_000);
    await setInterfaceSize(program, 1);
  });
});
