import type { Session } from "./webdriver";

/** The mini window's handle: the other window the session can reach, once its page has the shell. */
export async function miniWindow(session: Session, editor: string): Promise<string> {
  const until = Date.now() + 20_000;
  for (;;) {
    for (const handle of await session.windowHandles()) {
      if (handle === editor) continue;
      await session.switchToWindow(handle);
      const label = await session.execute<string | null>(`return window.__lumvik?.window ?? null;`);
      await session.switchToWindow(editor);
      if (label === "mini") return handle;
    }
    if (Date.now() > until) throw new Error("no mini window to switch to");
    await new Promise((done) => setTimeout(done, 200));
  }
}
