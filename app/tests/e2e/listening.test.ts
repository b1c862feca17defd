import { createSocket, type Socket } from "node:dgram";

import { beforeAll, describe, expect, it } from "vitest";

import { useProgram } from "./support";

// When another program holds UDP 6454 exclusively, lumvik's node can't listen: the stage says
// so with the node's message, and "Try Again" listens once the port is free.
describe("the node that can't listen, in the real program", () => {
  let holder: Socket | null = null;
  beforeAll(async () => {
    holder = createSocket({ type: "udp4", reuseAddr: false });
    await new Promise<void>((done, fail) => {
      holder!.once("error", fail);
      holder!.bind({ port: 6454, address: "0.0.0.0", exclusive: true }, () => done());
    });
  });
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

    await new Promise<void>((done) => holder!.close(() => done()));
    holder = null;
    await program.session.click("//button[normalize-space(.)='Try Again']");
    await program.session.waitFor(`return document.querySelector(".conn-capsule")?.textContent === "No Signal";`);
    expect(await read()).toEqual({ capsule: "No Signal", heading: null, message: null });
  });
});
