import { describe, expect, it } from "vitest";

import { miniWindow, useProgram } from "./support";

// Warming the stage's programs ahead in the real program: once the editor's stage has drawn
// with every program it queued (on this software renderer), the hidden mini window's page,
// a web process of its own, draws one light of every kind in every space at every rung, and
// then lets its stage go. The pages under WebDriver ask only with LUMVIK_WARM_AHEAD=1.

describe("warming the stage's programs ahead", () => {
  process.env.LUMVIK_WARM_AHEAD = "1";
  const program = useProgram();

  it("warms them in the hidden mini window after the editor's stage drew, and keeps nothing of it", async () => {
    const { session } = program;
    const editor = await session.windowHandle();
    await session.waitFor(
      `const v = window.__lumvikStage?.view; return !!v && v.passes.warmup.programs.pending === 0 && v.passes.warmup.hold.pictureState === "drawn";`,
      120_000,
    );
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
  });
});
