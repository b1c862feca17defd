import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { testPagesDir, useChromium } from "./support/useChromium";
import type { Autoloop } from "../../src/show/sceneRecords/records";

// The autoloop editor in Chromium over a show of two washes and a spot, its autoloop shown in
// the page's autoloop player: fill and length texts, reordering, the effect dialog, the
// seeded tiles and the transport following the player.
const chromium = useChromium(testPagesDir);

async function openLoops(): Promise<Page> {
  const page = await chromium.browser.newPage({ viewport: { width: 900, height: 900 } });
  await page.goto(chromium.server.url + "tests/browser/pages/autoloops.html");
  await page.waitForSelector(".autoloop-editor");
  return page;
}
const stored = (page: Page): Promise<Autoloop> => page.evaluate(() => window.__loops!.loop());
const setLoop = (page: Page, loop: Autoloop) => page.evaluate((l) => window.__loops!.set(l), loop);
const steps = (beats: number[], bars = 8): Autoloop => ({
  id: "loop-1", name: "Party", bars, steps: beats.map((b, i) => ({ id: `s${i + 1}`, name: "", lights: [], beats: b, effects: [] })),
});
const text = async (page: Page, selector: string): Promise<string> => ((await page.textContent(selector)) ?? "").trim();

/** Types a step length into the step editor's length field. */
async function typeLength(page: Page, value: string): Promise<void> {
  await page.locator(".step-editor .segmented").getByRole("button", { name: "Custom" }).click();
  await page.locator(".step-editor button.value-field").click();
  const field = page.locator(".step-editor").getByRole("spinbutton", { name: "Length" });
  await field.fill(value);
  await field.press("Enter");
}

describe("the autoloop editor", () => {
  it("words lengths and how the steps fill the loop, and clamps a typed length to 1..512", async () => {
    const page = await openLoops();
    expect(await text(page, ".loop-fill")).toBe("6 of 8 bars · they repeat");

    await setLoop(page, steps([6, 8, 4]));
    expect(await page.locator(".step-sub").allTextContents()).toEqual(["6 beats", "2 bars", "1 bar"]);

    await page.getByRole("button", { name: /^Step 3/ }).click();
    await typeLength(page, "0");
    expect((await stored(page)).steps[2].beats).toBe(1);
    expect(await page.locator(".step-editor button.value-field").textContent()).toBe("1 beat");
    await typeLength(page, "600");
    expect((await stored(page)).steps[2].beats).toBe(512);
    expect(await page.locator(".step-editor button.value-field").textContent()).toBe("512 beats");
    await page.getByRole("button", { name: "Done" }).click();
    expect(await text(page, ".loop-fill")).toBe("131.5 of 8 bars · cut at the end");

    await setLoop(page, steps([32, 4]));
    expect(await text(page, ".loop-fill")).toBe("9 of 8 bars · cut at the end");
    await page.getByRole("button", { name: /^Step 2/ }).click();
    expect(await text(page, ".step-where")).toBe("Past the end of the loop");
    await page.close();
  });

  it("keeps a step dropped on or just after its own place, and moves it elsewhere", async () => {
    const page = await openLoops();
    const grip = page.getByRole("button", { name: "Move Step 2" });
    const rows = page.locator(".step-row");
    const middleOf = async (k: number) => {
      const box = (await rows.nth(k).boundingBox())!;
      return { x: box.x + box.width / 2, y: box.y + box.height / 2, top: box.y };
    };
    const dragTo = async (y: number) => {
      const from = (await grip.boundingBox())!;
      await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
      await page.mouse.down();
      await page.mouse.move(from.x + from.width / 2, y, { steps: 4 });
      await page.mouse.up();
    };
    const order = async () => (await stored(page)).steps.map((s) => s.id);

    await dragTo((await middleOf(1)).y - 2); // onto its own place
    await dragTo((await middleOf(2)).top + 2); // just after it
    expect(await order()).toEqual(["s1", "s2", "s3"]);
    expect(await page.evaluate(() => window.__loops!.keys.length)).toBe(0);

    await dragTo((await middleOf(0)).top + 2);
    expect(await order()).toEqual(["s2", "s1", "s3"]);
    // Unnamed steps are numbered by place: the moved step is now "Step 1".
    await page.getByRole("button", { name: "Move Step 1" }).press("ArrowDown");
    expect(await order()).toEqual(["s1", "s2", "s3"]);
    await page.close();
  });

  it("gives a new effect in a step without show lights every fixture, and ignores an option outside its list", async () => {
    const page = await openLoops();
    await page.getByRole("button", { name: /^1 · Intro/ }).click();
    await page.getByRole("button", { name: "Add Effect…" }).click();
    const dialog = page.getByRole("dialog", { name: "Add Effect" });
    await dialog.getByRole("button", { name: /^Chase/ }).click();
    await dialog.locator('.effect-tile[data-kind="forward-chase"]').click();
    expect(await text(page, ".effect-sentence")).toBe("A pulse runs across 3 fixtures.");
    await dialog.getByRole("button", { name: "Add to Step" }).click();
    let effect = (await stored(page)).steps[0].effects[0];
    expect(effect).toMatchObject({ kind: "forward-chase", fixtureIds: ["wash-1", "wash-2", "spot-1"] });

    // Edited: each change commits at once; a value the model refuses changes nothing.
    await page.locator(".effect-open").first().click();
    const edit = page.getByRole("dialog", { name: "Edit Effect" });
    await edit.getByRole("group", { name: "Beat length" }).getByRole("button", { name: "1/8" }).click();
    effect = (await stored(page)).steps[0].effects[0];
    expect(effect.beatLength).toBe(1 / 8);
    await edit.getByRole("button", { name: "Done" }).click();

    await page.getByRole("button", { name: "Add Effect…" }).click();
    await dialog.getByRole("button", { name: /^Movement/ }).click();
    await dialog.locator(".effect-tile", { hasText: "Square" }).dblclick();
    expect((await stored(page)).steps[0].effects[1]).toMatchObject({ kind: "movement", shape: 7 });
    await page.locator(".effect-open").nth(1).click();
    const shape = edit.getByRole("combobox", { name: "Shape" });
    const before = await stored(page);
    // A shape outside the list, as a stale control would send it, changes nothing.
    await shape.evaluate((select) => select.append(new Option("Stale", "12")));
    await shape.selectOption("12");
    expect(await stored(page)).toEqual(before);
    await shape.selectOption({ label: "Figure 8 Horizontal" });
    expect((await stored(page)).steps[0].effects[1].shape).toBe(5);
    await edit.getByRole("button", { name: "Done" }).click();
    expect(await page.getByRole("dialog").count()).toBe(0);
    await page.close();
  });

  it("draws the forward-chase tile the same twice and after a reload", async () => {
    const page = await openLoops();
    const tile = async () => {
      await page.getByRole("button", { name: /^1 · Intro/ }).click();
      await page.getByRole("button", { name: "Add Effect…" }).click();
      await page.getByRole("dialog").getByRole("button", { name: /^Chase/ }).click();
      const html = await page.locator('.effect-tile[data-kind="forward-chase"] .tile-grid').innerHTML();
      await page.getByRole("dialog").getByRole("button", { name: "Cancel" }).click();
      await page.getByRole("button", { name: "Done" }).click();
      return html;
    };
    const first = await tile();
    expect(first).toContain("rgb(244, 241, 232)"); // a lit cell (full alpha is written as rgb)
    expect(await tile()).toBe(first);
    await page.reload();
    await page.waitForSelector(".autoloop-editor");
    expect(await tile()).toBe(first);
    await page.close();
  });

  it("follows the player with the bar counter, and seeks from the track and the playhead", async () => {
    const page = await openLoops();
    await page.evaluate(() => {
      window.__loops!.pause();
      window.__loops!.seek(0);
    });
    const counter = page.locator(".loop-counter");
    await expect.poll(() => counter.textContent()).toBe("Bar 1 of 8");
    await page.evaluate(() => window.__loops!.seek(29));
    await expect.poll(() => counter.textContent()).toBe("Bar 8 of 8");

    const track = (await page.locator(".loop-track").boundingBox())!;
    const at = (f: number) => [track.x + track.width * f, track.y + track.height - 3] as const;
    await page.mouse.move(...at(0.25));
    await page.mouse.down();
    expect(await page.evaluate(() => window.__loops!.position())).toBeCloseTo(8, 0);
    await page.mouse.move(...at(0.5), { steps: 3 });
    await page.mouse.up();
    expect(await page.evaluate(() => window.__loops!.position())).toBeCloseTo(16, 0);
    await expect.poll(() => counter.textContent()).toBe("Bar 5 of 8");
    // Past the end, the seek stops just before the loop's end.
    await page.mouse.move(...at(0.9));
    await page.mouse.down();
    await page.mouse.move(track.x + track.width + 40, track.y + 5, { steps: 2 });
    await page.mouse.up();
    expect(await page.evaluate(() => window.__loops!.position())).toBeCloseTo(32 - 1 / 64, 5);

    const handle = page.getByRole("slider", { name: "Playhead" });
    await handle.focus();
    await handle.press("Home");
    await expect.poll(() => handle.getAttribute("aria-valuetext")).toBe("Bar 1 of 8");
    await handle.press("ArrowRight");
    await expect.poll(() => counter.textContent()).toBe("Bar 2 of 8");
    expect(await page.evaluate(() => window.__loops!.position())).toBe(4);
    await handle.press("End");
    expect(await page.evaluate(() => window.__loops!.position())).toBe(28);
    await expect.poll(() => page.locator(".loop-playing-step").textContent()).toBe("Step 1");
    expect(await page.locator(".step-row.playing .step-label").textContent()).toBe("1 · Intro");
    await page.close();
  });
});
