import type { Session } from "./webdriver";

// A click on a stage toolbar button, timed from the WebDriver click to the first animation frame
// after the button shows itself pressed: what a user sees answer.
export async function clickToPaint(session: Session, label: string, timeoutMs = 30_000): Promise<number> {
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
  const painted = await session.waitFor<number>(`return window.__painted;`, timeoutMs);
  return painted - clicked;
}
