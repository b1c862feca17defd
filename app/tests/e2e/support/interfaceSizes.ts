import { expect } from "vitest";

import type { ProgramInTest } from "./useProgram";
import { clickPagePoint, PAGE_BOX, pageOrigin, programWindow, saveWindowLook, xdotool } from "./xScreen";

// Every interface size the settings offer, in one window size: each control of the top bar and
// of the stage's toolbar is on screen and takes a click of the X pointer (the click is caught
// before it acts, so one control's click leaves the next as it was).

const SIZES = [0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2];
const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

// The controls: what a person can press in the top bar and the stage's toolbar, by name.
const CONTROLS = `[...document.querySelectorAll(".top-bar button, .top-bar select, .stage-tools button, .stage-tools select, .stage-tools input")]
  .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden")`;

// The size as the settings window sets it: stored, and told to the editor by the storage event.
export const setInterfaceSize = (program: ProgramInTest, zoom: number) =>
  program.session.execute(
    `localStorage.setItem("lumvik-ui-zoom", String(arguments[0]));
     window.dispatchEvent(new StorageEvent("storage", { key: "lumvik-ui-zoom" }));`,
    zoom,
  );

// The floor plan shown or hidden by its key (P) on the X keyboard (the focus on no field).
async function showPlan(program: ProgramInTest, on: boolean): Promise<void> {
  const { session } = program;
  if ((await session.execute<boolean>(`document.activeElement?.blur(); return !!document.querySelector(".floor-plan");`)) === on) return;
  xdotool("key", "p");
  await session.waitFor(`return !!document.querySelector(".floor-plan") === arguments[0];`, 10_000, on);
}

/** Checks every size in a window of the size given; leaves the window at 1280 × 720 and 100 %. */
export async function checkEveryControl(program: ProgramInTest, width: number, height: number): Promise<void> {
  const { session } = program;
  await session.waitFor(`return !!document.querySelector(".top-bar .camera-views") && !!document.querySelector(".stage-tools");`, 60_000);
  // Presses caught before the page acts on them while the controls are checked: each press
  // notes which control (by its place in the list) it reached.
  await session.execute(
    `if (window.__catchInstalled) return;
     window.__catchInstalled = true;
     const catchPress = (e) => {
       if (!window.__caught) return;
       e.preventDefault();
       e.stopPropagation();
       // A cancelled pointer press sends no mouse press after it: the pointer's is noted.
       if (e.type !== "pointerdown") return;
       const controls = ${CONTROLS};
       const index = controls.findIndex((c) => c === e.target || c.contains(e.target) || (c.tagName === "INPUT" && e.target.contains(c)));
       window.__caught.push(index >= 0 ? index : "missed: " + (e.target.closest("[class]")?.getAttribute("class") || e.target.tagName));
     };
     for (const type of ["mousedown", "mouseup", "click", "pointerdown", "pointerup"]) window.addEventListener(type, catchPress, { capture: true });`,
  );
  const window = programWindow();
  const failures: string[] = [];
  xdotool("windowsize", window.id, String(width), String(height));
  await session.waitFor(`return Math.abs(innerWidth - arguments[0]) < 2;`, 15_000, width);
  const origin = await pageOrigin(session);
  // The stage, and from 150 % the floor plan too (its tools take the toolbar's place).
  const views = SIZES.flatMap((zoom) => (zoom >= 1.5 ? [[zoom, "stage"] as const, [zoom, "plan"] as const] : [[zoom, "stage"] as const]));
  for (const [zoom, view] of views) {
    await setInterfaceSize(program, zoom);
    await showPlan(program, view === "plan");
    // Laid out: the bar's layout and the stage's toolbar follow within a few frames.
    await sleep(500);
    saveWindowLook(`topbar-${Math.round(zoom * 100)}-${width}x${height}${view === "plan" ? "-plan" : ""}`);
    const controls = await session.execute<{ name: string; at: [number, number]; inside: boolean }[]>(
      `${PAGE_BOX}
       return ${CONTROLS}.map((e) => {
         const r = pageBox(e);
         const name = e.getAttribute("aria-label") || e.title || e.textContent.trim() || e.tagName;
         return { name, at: [r.left + r.width / 2, r.top + r.height / 2], inside: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight && r.width > 4 && r.height > 4 };
       });`,
    );
    const where = (i: number) => `"${controls[i].name}" at ${zoom * 100} % in ${width} × ${height}${view === "plan" ? " over the plan" : ""}`;
    expect(controls.length, `controls at ${zoom} in ${width} × ${height}`).toBeGreaterThan(8);
    await session.execute(`window.__caught = [];`);
    const clicked: number[] = [];
    for (const [i, control] of controls.entries()) {
      if (!control.inside) {
        failures.push(`${where(i)}: not wholly on screen`);
        continue;
      }
      await clickPagePoint(session, control.at, origin);
      clicked.push(i);
      await sleep(80);
    }
    const caught =
      (await session
        .waitFor<(number | string)[]>(`return window.__caught.length >= arguments[0] && window.__caught;`, 10_000, clicked.length)
        .catch(() => session.execute<(number | string)[] | null>(`return window.__caught;`))) ?? [];
    await session.execute(`window.__caught = null;`);
    clicked.forEach((i, n) => {
      if (caught[n] !== i) failures.push(`${where(i)}: ${caught[n] === undefined ? "no press reached the page" : typeof caught[n] === "number" ? `reached "${controls[caught[n] as number].name}"` : caught[n]}`);
    });
  }
  await showPlan(program, false);
  await setInterfaceSize(program, 1);
  xdotool("windowsize", window.id, "1280", "720");
  expect(failures).toEqual([]);
}
