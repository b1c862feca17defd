import { describe, expect, it } from "vitest";

import { miniWindow, useProgram } from "./support";

// Warming the stage's programs ahead in the real program (a software renderer here). On a
// first start the editor asks at once and its stage waits until the hidden mini window's
// page, a web process of its own, has drawn the active show's own stage; that page then draws
// one light of every kind in every space at every rung, lets its stage go and notes it, so a
// later start's stage does not wait. The pages under WebDriver ask only with LUMVIK_WARM_AHEAD=1.

const stageDrawn = `const v = window.__lumvikStage?.view; return !!v && v.passes.warmup.programs.pending === 0 && v.passes.warmup.hold.pictureState === "drawn";`;

describe("warming the stage's programs ahead", () => {
  process.env.LUMVIK_WARM_AHEAD = "1";
  const program = useProgram();

  it("makes a first start's stage after the mini window drew the show's own, warms the rest there, and a later start does not wait", async () => {
    const { session } = program;
    const editor = await session.windowHandle();
    await session.waitFor(stageDrawn, 120_000);
    expect(await session.execute(`return document.body.dataset.stageWaitedFor ?? null;`)).toBe("first");
    expect(await session.execute(`return document.querySelector(".stage-preparing") === null;`)).toBe(true);

    const mini = await miniWindow(session, editor);
    await session.switchToWindow(mini);
    try {
      const programs = Number(await session.waitFor<string>(`return document.body.dataset.warmedAhead;`, 300_000));
      // Every kind of light's body, beam, lens and glow, the rooms and the passes: dozens.
      expect(programs).toBeGreaterThan(20);
      expect(await session.execute(`return document.querySelectorAll(".warm-ahead, canvas").length;`)).toBe(0);
    } finally {
      await session.switchToWindow(editor);
    }

    // The editor's page again, as at the next start: its stage is made at once.
    await session.reload();
    await session.waitFor(`return !!window.__lumvikStage;`, 60_000);
    expect(await session.execute(`return document.body.dataset.stageWaitedFor ?? null;`)).toBe(null);
    await session.waitFor(stageDrawn, 120_000);
  });
});
