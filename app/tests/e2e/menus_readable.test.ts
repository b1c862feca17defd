import { describe, expect, it } from "vitest";

import { clickElement, PAGE_BOX, pageOrigin, plantShow, pressKey, programWindow, readScreen, saveWindowLook, useProgram, xdotool, type ScreenImage } from "./support";

// Menus and pop-overs as a person reads them on a display without a compositing manager (Xvfb):
// the page's own, which the page paints with the CPU and no blur behind them; and the native
// ones, the menu bar's menus and a list's pop-up, which GTK draws in windows of their own.

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

function plant(home: string): void {
  const fixtures = [0, 1, 2].map((i) => ({ id: `f${i}`, name: `Par ${i + 1}`, fixtureId: "test/unknown", modeId: "8ch", universe: 0, address: 1 + 8 * i, position: [-2 + 2 * i, 0, 1], rotation: [0, 0, 0] }));
  plantShow(home, "club", "Club", { fixtures });
}

// Mean difference, per colour channel, between two screen images over an area.
function meanDifference(a: ScreenImage, b: ScreenImage, area: { x: number; y: number; w: number; h: number }): number {
  let sum = 0;
  for (let y = area.y; y < area.y + area.h; y++) {
    for (let x = area.x; x < area.x + area.w; x++) {
      for (let c = 0; c < 3; c++) sum += Math.abs(a.rgb[(y * a.width + x) * 3 + c] - b.rgb[(y * b.width + x) * 3 + c]);
    }
  }
  return sum / (area.w * area.h * 3);
}

// The area of an image that differs from another, as a box, or null.
function changedBox(before: ScreenImage, after: ScreenImage): { x: number; y: number; w: number; h: number } | null {
  let [x0, y0, x1, y1] = [Infinity, Infinity, -1, -1];
  for (let y = 0; y < after.height; y++) {
    for (let x = 0; x < after.width; x++) {
      const i = (y * after.width + x) * 3;
      if (Math.abs(after.rgb[i] - before.rgb[i]) + Math.abs(after.rgb[i + 1] - before.rgb[i + 1]) + Math.abs(after.rgb[i + 2] - before.rgb[i + 2]) > 30) {
        [x0, y0, x1, y1] = [Math.min(x0, x), Math.min(y0, y), Math.max(x1, x), Math.max(y1, y)];
      }
    }
  }
  return x1 < 0 ? null : { x: x0, y: y0, w: x1 - x0 + 1, h: y1 - y0 + 1 };
}

// How a drawn menu reads: the share of its pixels that are black, and the share that stand
// out from its background (its most common colour) as text does.
function menuInk(image: ScreenImage, area: { x: number; y: number; w: number; h: number }): { black: number; ink: number } {
  const counts = new Map<number, number>();
  const at = (x: number, y: number) => (y * image.width + x) * 3;
  for (let y = area.y; y < area.y + area.h; y++) {
    for (let x = area.x; x < area.x + area.w; x++) {
      const i = at(x, y);
      const key = (image.rgb[i] << 16) | (image.rgb[i + 1] << 8) | image.rgb[i + 2];
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  }
  const background = [...counts].sort((p, q) => q[1] - p[1])[0][0];
  const [br, bg, bb] = [background >> 16, (background >> 8) & 255, background & 255];
  let [black, ink] = [0, 0];
  for (let y = area.y; y < area.y + area.h; y++) {
    for (let x = area.x; x < area.x + area.w; x++) {
      const i = at(x, y);
      if (Math.max(image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]) < 8) black++;
      if (Math.abs(image.rgb[i] - br) + Math.abs(image.rgb[i + 1] - bg) + Math.abs(image.rgb[i + 2] - bb) > 120) ink++;
    }
  }
  const all = area.w * area.h;
  return { black: black / all, ink: ink / all };
}

describe("menus and pop-overs on a display without a compositor", () => {
  const program = useProgram(undefined, { prepare: plant });

  // How far what lies behind an open pop-over reads through it: its content hidden, the screen
  // is read with what usually lies behind it and again with white laid right behind it (in its
  // own layer, under it and over everything else); and whether anything lies over it.
  async function seeThrough(selector: string, look: string): Promise<{ levels: number; covered: string[] }> {
    const { session } = program;
    await session.waitFor(`return [...document.querySelectorAll(arguments[0])].some((e) => e.getClientRects().length > 0);`, 10_000, selector);
    await sleep(400);
    saveWindowLook(look);
    const origin = await pageOrigin(session);
    const { rect, covered } = await session.execute<{ rect: [number, number, number, number]; covered: string[] }>(
      `${PAGE_BOX}
       const e = [...document.querySelectorAll(arguments[0])].find((e) => e.getClientRects().length > 0);
       const r = pageBox(e);
       const covered = [];
       for (let i = 1; i < 8; i++) for (let j = 1; j < 8; j++) {
         const hit = document.elementFromPoint(r.left + (r.width * i) / 8, r.top + (r.height * j) / 8);
         if (hit && !e.contains(hit)) covered.push(hit.closest("[class]")?.getAttribute("class") ?? hit.tagName);
       }
       for (const child of e.children) child.style.visibility = "hidden";
       return { rect: [r.left, r.top, r.width, r.height], covered: [...new Set(covered)] };`,
      selector,
    );
    // Inside its rounded border and clear of its shadow.
    const area = { x: Math.round(origin[0] + rect[0] + 10), y: Math.round(origin[1] + rect[1] + 10), w: Math.round(rect[2] - 20), h: Math.round(rect[3] - 20) };
    await sleep(300);
    const plain = readScreen();
    await session.execute(
      `const e = [...document.querySelectorAll(arguments[0])].find((e) => e.getClientRects().length > 0);
       const white = document.createElement("div");
       white.className = "test-white-behind";
       white.style.cssText = "position:absolute;background:#fff;pointer-events:none";
       Object.assign(white.style, { left: e.offsetLeft + "px", top: e.offsetTop + "px", width: e.offsetWidth + "px", height: e.offsetHeight + "px", zIndex: getComputedStyle(e).zIndex });
       e.before(white);`,
      selector,
    );
    await sleep(400);
    const onWhite = readScreen();
    await session.execute(
      `document.querySelector(".test-white-behind")?.remove();
       const e = [...document.querySelectorAll(arguments[0])].find((e) => e.getClientRects().length > 0);
       for (const child of e?.children ?? []) child.style.visibility = "";`,
      selector,
    );
    const levels = meanDifference(plain, onWhite, area);
    console.log(`${look}: white behind moved its pixels by ${levels.toFixed(1)} levels; over it: ${covered.join(", ") || "nothing"}`);
    return { levels, covered };
  }

  it("draws the page's menus and pop-overs opaque enough that nothing behind them reads through", async () => {
    const { session } = program;
    await session.waitFor(`return document.querySelector(".editor-stage")?.dataset.fixtures === "3";`, 60_000);
    const opened: [string, string, string][] = [
      ["the Add menu", ".sidebar [aria-haspopup='menu'][title='Add fixtures or objects']", ".popover[role='menu']"],
      ["the Show menu", ".show-button", ".show-list"],
      ["the connection details", ".conn-capsule", ".connection-details"],
      ["the record pop-over", ".record-button", ".record-popover"],
    ];
    const readThrough: Record<string, { levels: number; covered: string[] }> = {};
    for (const [name, button, popover] of opened) {
      await clickElement(session, button);
      readThrough[name] = await seeThrough(popover, `menu-${name.replaceAll(" ", "-")}`);
      pressKey("Escape");
      await session.waitFor(`return ![...document.querySelectorAll(arguments[0])].some((e) => e.getClientRects().length > 0);`, 5_000, popover).catch(async () => {
        await clickElement(session, button);
      });
    }
    // The plan's Arrange menu, with the plan shown and its lights selected.
    await clickElement(session, ".top-bar .camera-views button:last-child, .top-bar .camera-buttons button:last-child");
    await session.waitFor(`return !!document.querySelector(".floor-plan-canvas[data-zoom]");`, 15_000);
    await clickElement(session, ".plan-arrange > button");
    readThrough["the Arrange menu"] = await seeThrough(".plan-arrange-menu", "menu-the-Arrange-menu");
    pressKey("Escape");
    // White behind an opaque enough surface moves its pixels by a few levels at most (the
    // stage's own animation aside); at the old 86 % it moved them by over 30.
    for (const [name, { levels, covered }] of Object.entries(readThrough)) {
      expect(levels, `${name} lets ${levels.toFixed(1)} levels through`).toBeLessThan(12);
      expect(covered, `what lies over ${name}`).toEqual([]);
    }
  });

  it("draws the menu bar's menus and a list's pop-up with their choices readable", async () => {
    const { session } = program;
    const window = programWindow();
    const before = readScreen();
    // The menu bar's first menu, at the window's top left.
    xdotoolClick(window.x + 20, window.y + 12);
    await sleep(800);
    const menuOpen = readScreen();
    saveWindowLook("native-menu-bar-menu");
    pressKey("Escape");
    await sleep(400);
    const menu = changedBox(before, menuOpen);
    expect(menu, "the menu bar's menu drew something").not.toBeNull();
    const menuRead = menuInk(menuOpen, menu!);

    // A list's pop-up: the floor plan's label choice (the plan is still shown).
    await session.waitFor(`return !!document.querySelector(".plan-tools select");`, 15_000);
    const beforeList = readScreen();
    await clickElement(session, ".plan-tools select");
    await sleep(800);
    const listOpen = readScreen();
    saveWindowLook("native-select-list");
    pressKey("Escape");
    const list = changedBox(beforeList, listOpen);
    expect(list, "the list's pop-up drew something").not.toBeNull();
    const listRead = menuInk(listOpen, list!);
    for (const [name, read] of [["menu bar's menu", menuRead], ["list's pop-up", listRead]] as const) {
      expect(read.black, `the ${name} is ${Math.round(read.black * 100)} % black`).toBeLessThan(0.5);
      expect(read.ink, `the ${name} shows text`).toBeGreaterThan(0.005);
    }
  });
});

function xdotoolClick(x: number, y: number): void {
  xdotool("mousemove", String(x), String(y));
  xdotool("click", "1");
}
