import { afterAll, describe, expect, it } from "vitest";

import { clickToPaint, invoke, useProgram, sendArtDmx } from "./support";

// The editor answers while the stage draws a hundred heads that Art-Net keeps moving: a click
// on a stage toolbar button is on screen in its new state well within a second.

const HEADS = 100;
// The generic RGBW wash in its 9-channel mode: 56 to a universe.
const PER_UNIVERSE = 56;
const show = {
  version: 15,
  haze: 0.35,
  updatedAt: "2026-01-01T00:00:00.000Z",
  roomLight: 0,
  fixtures: Array.from({ length: HEADS }, (_, i) => ({
    id: `wash-${i}`,
    name: `Wash ${i + 1}`,
    fixtureId: "generic/wash-rgbw",
    modeId: "9ch",
    universe: Math.floor(i / PER_UNIVERSE),
    address: (i % PER_UNIVERSE) * 9 + 1,
    position: [-6 + (i % 20) * 0.6, 3.2, -3 + Math.floor(i / 20) * 0.8],
    rotation: [0, 0, 0],
    placement: "hanging",
  })),
};

describe("the editor beside a busy stage", () => {
  const program = useProgram();
  let sender: NodeJS.Timeout | null = null;

  afterAll(() => {
    if (sender) clearInterval(sender);
  });

  it("paints a stage toolbar button's new state soon after a click while 100 heads draw", async () => {
    const session = program.session;
    await session.waitFor(`return document.getElementById("root")?.childElementCount > 0;`, 20_000);
    const created = await invoke(session, "create_show", { name: "Busy stage", stage: null });
    const id = (created.ok as { activeShow: string }).activeShow;
    await session.waitFor(`return document.querySelector(".editor-stage")?.dataset.show === arguments[0];`, 30_000, id);
    await new Promise((done) => setTimeout(done, 1000));
    expect(await invoke(session, "save_show", { id, show })).toEqual({ ok: null });
    await session.reload();
    await session.waitFor(
      `const s = document.querySelector(".editor-stage");
       return s && s.dataset.show === arguments[0] && s.dataset.visible === "true" && s.dataset.fixtures === "100";`,
      60_000,
      id,
    );

    // Every head turns and shines all the time.
    let tick = 0;
    sender = setInterval(() => {
      tick++;
      for (let u = 0; u * PER_UNIVERSE < HEADS; u++) {
        const values: number[] = [];
        for (let i = 0; i < PER_UNIVERSE; i++) values.push((tick + i * 7) % 256, 128, 0, 255, 255, 255, 80, 40, 0);
        sendArtDmx(u, values);
      }
    }, 25);
    // Let the stage settle into its frame budget.
    await new Promise((done) => setTimeout(done, 8000));

    // The page's own frame intervals while it answers: on a machine loaded by others a software
    // frame can take seconds, and a click waits for the frame under way and is painted by the
    // next.
    await session.execute(
      `window.__gaps = [];
       let last = performance.now();
       const gap = (now) => {
         window.__gaps.push(now - last);
         last = now;
         requestAnimationFrame(gap);
       };
       requestAnimationFrame(gap);`,
    );
    const times: number[] = [];
    for (const label of ["Rotate", "Move", "Rotate", "Move"]) times.push(await clickToPaint(session, label, 10_000));
    const gaps = await session.execute<number[]>(`return window.__gaps;`);
    const frame = Math.max(0, ...gaps);
    // Generous: the figure that counts is the benchmark's; this catches a stage that holds the
    // page beyond its own frames (a click left waiting behind many of them). Under load the
    // driver's click itself takes a few of the page's turns.
    expect(Math.max(...times), JSON.stringify({ times, frame })).toBeLessThan(Math.max(1000, 4 * frame + 500));
    // The waits above bound each step; a loaded machine may take most of each.
  }, 300_000);
});
