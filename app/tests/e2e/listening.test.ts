import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { holdArtNetPort, useProgram, type HeldArtNetPort } from "./support";

// When another program holds UDP 6454 exclusively, lumvik's node can't listen: the stage says
// so with the node's message, and "Try Again" listens once the port is free.
describe("the node that can't listen, in the real program", () => {
  let holder: HeldArtNetPort | undefined;
  beforeAll(async () => {
    holder = await holdArtNetPort();
  });
  afterAll(() => holder?.release());
  const program = useProgram();

  const read = () =>
    program.session.execute<{ capsule: string | null; heading: string | null; message: string | null }>(
      `return {
         capsule: document.querySelector(".conn-capsule")?.textContent ?? null,
         heading: document.querySelector(".guide-error h2")?.textContent ?? null,
         message: document.querySelector(".guide-error .muted")?.textContent ?? null,
       };`,
    );

  it("says it can't listen, and Try Again listens once the port is free", async () => {
    const shown = await program.session.waitFor<boolean>(`return !!document.querySelector(".guide-error");`, 30_000);
    expect(shown).toBe(true);
    expect(await read()).toEqual({
      capsule: "Error",
      heading: "lumvik can't listen for SoundSwitch",
      message: "UDP 6454 on 0.0.0.0 is held exclusively by another app",
    });

    await holder!.release();
    await program.session.click("//button[normalize-space(.)='Try Again']");
    await program.session.waitFor(`return document.querySelector(".conn-capsule")?.textContent === "No Signal";`);
    expect(await read()).toEqual({ capsule: "No Signal", heading: null, message: null });
  });
});
