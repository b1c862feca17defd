import { execFileSync } from "node:child_process";
import type { Session } from "../../tests/e2e/support/webdriver";
import { clickFigures, TOOLBAR_LABELS, type ClickFigures } from "./clickLatency";

// Stage toolbar clicks made as a user makes them: the X server's own pointer (xdotool), not the
// driver's, timed from the button's release to the first animation frame after the button
// shows itself pressed. Null when the machine has no xdotool.

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

function xdotool(...args: string[]): boolean {
  try {
    execFileSync("xdotool", args, { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}

export async function measurePointerClicks(session: Session, clicks: number): Promise<ClickFigures | null> {
  // Where the page sits on the screen: from a pointer move the page sees.
  await session.execute(`window.addEventListener("mousemove", (e) => (window.__offset = [e.screenX - e.clientX, e.screenY - e.clientY]), { once: true });`);
  if (!xdotool("mousemove", "300", "300") || !xdotool("mousemove", "320", "320")) return null;
  const offset = await session.waitFor<[number, number]>(`return window.__offset;`, 10_000);
  const times: number[] = [];
  for (let i = 0; i < clicks; i++) {
    const label = TOOLBAR_LABELS[i % TOOLBAR_LABELS.length];
    const at = await session.execute<[number, number]>(
      `const button = document.querySelector('.stage-tools button[aria-label="' + arguments[0] + '"]');
       window.__painted = null;
       new MutationObserver((_, observer) => {
         if (button.getAttribute("aria-pressed") !== "true") return;
         observer.disconnect();
         requestAnimationFrame(() => (window.__painted = performance.timeOrigin + performance.now()));
       }).observe(button, { attributes: true, attributeFilter: ["aria-pressed"] });
       const r = button.getBoundingClientRect();
       return [r.left + r.width / 2, r.top + r.height / 2];`,
      label,
    );
    xdotool("mousemove", String(Math.round(at[0] + offset[0])), String(Math.round(at[1] + offset[1])));
    await sleep(100);
    const released = Date.now();
    xdotool("click", "1");
    const painted = await session.waitFor<number>(`return window.__painted;`, 30_000);
    times.push(painted - released);
    await sleep(150);
  }
  return clickFigures(times);
}
