import { beforeAll, describe, expect, it } from "vitest";

import { invoke, useProgram, sendArtDmx } from "./support";

describe("live DMX from Art-Net to the page", () => {
  const program = useProgram();

  beforeAll(async () => {
    await program.session.waitFor(`return document.getElementById("root")?.childElementCount > 0;`);
  });

  it("delivers an ArtDmx sent to 127.0.0.1:6454 through the page's DMX channel", async () => {
    const status = (await invoke(program.session, "get_status")).ok as { node: unknown; nodeError: unknown };
    expect(status.nodeError).toBeNull();
    expect(status.node).not.toBeNull();

    const subscribed = await program.session.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.__e2eDmx = [];
       const channel = window.__lumvik.openChannel((bytes) => window.__e2eDmx.push(Array.from(bytes)));
       window.__lumvik.invoke("subscribe_dmx", { onFrames: channel }).then((ok) => done({ ok }), (err) => done({ err }));`,
    );
    expect(subscribed).toEqual({ ok: null });

    // UDP may drop a datagram: send until the page has it, each time from a new source port
    // (another program sharing 6454 would otherwise get every copy).
    const timer = setInterval(() => {
      sendArtDmx(0x0103, [10, 20, 30]);
    }, 50);
    try {
      const message = await program.session.waitFor<number[]>(
        `return (window.__e2eDmx || []).find((m) => m.length >= 7 && m[0] === 0x03 && m[1] === 0x01);`,
      );
      // One record: port address 0x0103 (little-endian), length 3, the values.
      expect(message.slice(0, 7)).toEqual([0x03, 0x01, 3, 0, 10, 20, 30]);
    } finally {
      clearInterval(timer);
    }
  });
});
