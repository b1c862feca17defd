import type { Session } from "../../tests/e2e/support/webdriver";

// A click on a stage toolbar button while the stage draws: from the WebDriver click to the first
// animation frame after the button shows its new state (what a user sees answer).

const LABELS = ["Rotate", "Move"];

export async function measureClickToPaint(session: Session, clicks: number): Promise<{ p50: number; p95: number; max: number; count: number }> {
  const times: number[] = [];
  for (let i = 0; i < clicks; i++) {
    const label = LABELS[i % LABELS.length];
    await session.execute(
      `const button = document.querySelector('.stage-tools button[aria-label="' + arguments[0] + '"]');
       window.__painted = null;
       new MutationObserver((_, observer) => {
         if (button.getAttribute("aria-pressed") !== "true") return;
         observer.disconnect();
         requestAnimationFrame(() => (window.__painted = Date.now()));
       }).observe(button, { attributes: true, attributeFilter: ["aria-pressed"] });`,
      label,
    );
    const clicked = Date.now();
    await session.click(`.stage-tools button[aria-label="${label}"]`);
    const painted = await session.waitFor<number>(`return window.__painted;`, 30_000);
    times.push(painted - clicked);
  }
  const sorted = [...times].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))];
  return { p50: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1], count: times.length };
}
