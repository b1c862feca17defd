import { describe, expect, it } from "vitest";

import { useProgram } from "./support";
import { clickPagePoint, PAGE_BOX, pageOrigin, programWindow, saveWindowLook, xdotool } from "./support/xScreen";

// Every interface size the settings offer, in the editor's default window and at its smallest:
// each control of the top bar and of the stage's toolbar is on screen and takes a click of the
// X pointer (the click is caught before it acts, so one control's click leaves the next as it was).

const SIZES = [0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2];
const WINDOWS: [number, number][] = [
  [1280, 720],
  [960, 620],
];
const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

// The controls: what a person can press in the top bar and the stage's toolbar, by name.
const CONTROLS = `[...document.querySelectorAll(".top-bar button, .top-bar select, .stage-tools button, .stage-tools select, .stage-tools input")]
  .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden")`;

describe("the top bar and the stage's toolbar at every interface size", () => {
  const program = useProgram();

  // The size as the settings window sets it: stored, and told to the editor by the storage event.
  const setSize = (zoom: number) =>
    program.session.execute(
      `localStorage.setItem("lumvik-ui-zoom", String(arguments[0]));
       window.dispatchEvent(new StorageEvent("storage", { key: "lumvik-ui-zoom" }));`,
      zoom,
    );

  it.each(WINDOWS)("keeps every control visible and clickable in a %i × %i window", async (width, height) => {
    const { session } = program;
    await session.waitFor(`return !!document.querySelector(".top-bar .camera-views") && !!document.querySelector(".stage-tools");`, 60_000);
    // Presses caught before the page acts on them, while a control's click is being checked.
    await session.execute(
      `if (window.__catchInstalled) return;
       window.__catchInstalled = true;
       window.__caught = null;
       const catchPress = (e) => {
         if (!window.__catching) return;
         e.preventDefault();
         e.stopPropagation();
         if (e.type === "mousedown") window.__caught = e.target;
       };
       for (const type of ["mousedown", "mouseup", "click", "pointerdown", "pointerup"]) window.addEventListener(type, catchPress, { capture: true });`,
    );
    const window = programWindow();
    const failures: string[] = [];
    {
      xdotool("windowsize", window.id, String(width), String(height));
      await session.waitFor(`return Math.abs(innerWidth - arguments[0]) < 2;`, 15_000, width);
      for (const zoom of SIZES) {
        await setSize(zoom);
        // Laid out: the bar's layout and the stage's toolbar follow within a few frames.
        await sleep(600);
        const origin = await pageOrigin(session);
        saveWindowLook(`topbar-${Math.round(zoom * 100)}-${width}x${height}`);
        const count = await session.execute<number>(`return ${CONTROLS}.length;`);
        expect(count, `controls at ${zoom} in ${width} × ${height}`).toBeGreaterThan(8);
        for (let i = 0; i < count; i++) {
          const control = await session.execute<{ name: string; at: [number, number]; inside: boolean }>(
            `${PAGE_BOX}
             const e = ${CONTROLS}[arguments[0]];
             const r = pageBox(e);
             const name = e.getAttribute("aria-label") || e.title || e.textContent.trim() || e.tagName;
             return { name, at: [r.left + r.width / 2, r.top + r.height / 2], inside: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight && r.width > 4 && r.height > 4 };`,
            i,
          );
          const where = `"${control.name}" at ${zoom * 100} % in ${width} × ${height}`;
          if (!control.inside) {
            failures.push(`${where}: not wholly on screen`);
            continue;
          }
          await session.execute(`window.__caught = null; window.__catching = true;`);
          await clickPagePoint(session, control.at, origin);
          const hit = await session
            .waitFor<string>(
              `const caught = window.__caught;
               if (!caught) return null;
               const e = ${CONTROLS}[arguments[0]];
               return e === caught || e.contains(caught) || (e.tagName === "INPUT" && caught.contains(e)) ? "hit" : "missed: " + (caught.closest("[class]")?.className || caught.tagName);`,
              2_000,
              i,
            )
            .catch(() => "no press reached the page");
          await session.execute(`window.__catching = false;`);
          if (hit !== "hit") failures.push(`${where}: ${hit}`);
        }
      }
    }
    await setSize(1);
    xdotool("windowsize", window.id, "1280", "720");
    expect(failures).toEqual([]);
  }, 900_000);

  it("at 150 % in the default window, the 2D button shows the floor plan and Front brings back the stage", async () => {
    const { session } = program;
    await setSize(1.5);
    await sleep(600);
    const origin = await pageOrigin(session);
    const press = async (name: string) => {
      const at = await session.waitFor<[number, number]>(
        `${PAGE_BOX}
         const e = [...document.querySelectorAll(".top-bar button")].find((b) => b.getClientRects().length > 0 && (b.textContent.trim() === arguments[0]));
         if (!e) return null;
         const r = pageBox(e);
         return [r.left + r.width / 2, r.top + r.height / 2];`,
        10_000,
        name,
      );
      await clickPagePoint(session, at, origin);
    };
    await press("2D");
    await session.waitFor(`return !!document.querySelector(".floor-plan");`, 15_000);
    await press("Front");
    await session.waitFor(`return !document.querySelector(".floor-plan");`, 15_000);
    await setSize(1);
  });
});
