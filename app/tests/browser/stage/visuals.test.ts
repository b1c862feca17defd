import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { installShellDouble, launchChromium, screenshot, startStaticServer, type ShellDouble, type StaticServer } from "../support";
import { encodeDmxFrames } from "../../../src/live/dmxStore";
import { stagePageOut } from "./buildStagePage";
import { PAR, PAR_A, testShow } from "./testShow";
import type { LabCase, LabResult } from "./page/visualLab";
import type { FixtureProfile } from "../../../src/library/profile";
import { GENERIC_PROFILES } from "../../../src/library/builtin";

// What each kind of fixture visual draws, read back as counts from the real visual in Chromium
// (SwiftShader), and a rig of three hundred gobo spots drawn by the stage.

const tube4: FixtureProfile = {
  id: "test/tube-4", manufacturer: "Test", model: "Tube of 4", category: "pixel-tube", mount: "floor", physical: {},
  modes: [{ id: "12ch", name: "12 channels", blocks: [{ part: "cells", channels: ["red", "green", "blue"], repeat: 4 }] }],
};
const whiteDerby: FixtureProfile = {
  id: "test/derby-white", manufacturer: "Test", model: "White derby", category: "derby", mount: "floor", physical: {},
  modes: [{ id: "1ch", name: "1 channel", blocks: [{ part: "head", channels: ["white"] }] }],
};
const SPOT_LIT = [128, 128, 0, 255, 8, 0, 8]; // pan, tilt, speed, dimmer, open shutter, open colour, gobo 1
const WASH_WHITE = [128, 128, 0, 255, 8, 255, 255, 255, 255];

describe("fixture visuals", () => {
  let server: StaticServer;
  let browser: Browser;
  let page: Page;
  let double: ShellDouble;

  beforeAll(async () => {
    server = await startStaticServer(stagePageOut);
    browser = await launchChromium();
    page = await browser.newPage({ viewport: { width: 960, height: 540 } });
    double = await installShellDouble(page, { replies: { subscribe_dmx: { value: null }, load_show: { value: testShow } } });
    await page.goto(server.url + "index.html?manual");
    await page.waitForFunction(() => document.body.dataset.ready === "true" || document.body.dataset.error, null, { timeout: 30_000 });
    expect(await page.evaluate(() => document.body.dataset.error ?? null)).toBeNull();
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  const run = (c: LabCase): Promise<LabResult> => page.evaluate((lab) => window.__visualLab!(lab), c);
  const shown = (r: LabResult) => r.beams.filter((b) => b.visible);
  // Live DMX that turns the test show's first par full red.
  const lightParRed = async () => {
    const channel = (await double.channelsOf("subscribe_dmx"))[0];
    const universe = new Array(512).fill(0);
    universe[PAR.dimmer - 1] = universe[PAR.red - 1] = 255;
    await double.sendChannel(channel, encodeDmxFrames([{ portAddress: 0, data: universe }]));
  };

  it.each([
    ["standing", undefined, false, 1],
    ["hanging", "hanging", false, -1],
    ["hanging with pan inverted", "hanging", true, 1],
  ])("turns pan the way a %s head does", async (_what, placement, invertPan, sense) => {
    const r = await run({ profile: "generic/wash-rgbw", fixture: { placement, invertPan }, values: WASH_WHITE });
    expect(r.panSense).toBe(sense);
  });

  // The stage's passes leave the fixtures' nodes out of their walks: whatever a visual draws
  // goes through the merged parts or the instanced beams.
  it.each(GENERIC_PROFILES.map((p) => [p.id]))("draws nothing of %s from the fixture's own nodes", async (id) => {
    for (const values of [[], new Array(64).fill(255)]) expect((await run({ profile: id, values })).drawnUnderRoot).toEqual([]);
  });

  it("hides every beam of a black wash and shares its glare evenly", async () => {
    const dark = await run({ profile: "generic/wash-rgbw", values: [128, 128, 0, 255, 8] });
    expect(dark.beams).toHaveLength(7);
    expect(shown(dark)).toHaveLength(0);
    expect(dark.shares).toEqual(new Array(7).fill(1 / 7));
    expect(dark.spots).toEqual([]);
    const lit = await run({ profile: "generic/wash-rgbw", values: WASH_WHITE });
    expect(shown(lit)).toHaveLength(7);
    expect(lit.spots).toHaveLength(1);
  });

  it("draws a wash's seven lenses as one beam as bright as all seven with the simpler beams", async () => {
    const lit = await run({ profile: "generic/wash-rgbw", values: WASH_WHITE });
    const merged = await run({ profile: "generic/wash-rgbw", values: WASH_WHITE, oneBeamPerWash: true });
    expect(merged.beams).toHaveLength(7);
    expect(shown(merged)).toHaveLength(1);
    const total = shown(lit).reduce((sum, b) => sum + b.intensity, 0);
    expect(shown(merged)[0].intensity).toBeCloseTo(total, 3);
    expect(merged.spots).toEqual(lit.spots);
  });

  it("splits a spot through a prism of five into five beams and a lamp at a fifth", async () => {
    const one = await run({ profile: "generic/spot", physical: { prismFacets: 5 }, values: [...SPOT_LIT, 0] });
    const five = await run({ profile: "generic/spot", physical: { prismFacets: 5 }, values: [...SPOT_LIT, 16] });
    expect(shown(one)).toHaveLength(1);
    expect(shown(five)).toHaveLength(5);
    for (const beam of shown(five)) expect(beam.intensity).toBeCloseTo(shown(one)[0].intensity / 5, 6);
    expect(five.spots[0]).toBeCloseTo(one.spots[0] / 5, 6);
    const off = await run({ profile: "generic/spot", physical: { prismFacets: 5 }, values: [128, 128, 0, 0, 8, 0, 8, 16] });
    expect(shown(off)).toHaveLength(0);
    expect(off.spots).toEqual([]);
  });

  it.each([
    ["one white emitter", whiteDerby, [255], undefined, 6],
    ["RGBW", "generic/derby-rgbw", [255, 0, 0, 0], undefined, 24],
    ["seven colours", whiteDerby, [255], { colors: new Array(7).fill([1, 1, 1]) }, 42],
  ] as const)("throws six beams per colour from a derby of %s", async (_what, profile, values, patch, beams) => {
    const r = await run({ profile: profile as LabCase["profile"], values: [...values], patch });
    expect(r.beams).toHaveLength(beams);
    // Out in the open nothing stops the beams: no dots on a surface.
    expect(r.dots).toBe(0);
  });

  it("draws a laser without colours or without a picture as its body alone", async () => {
    const lit = await run({ profile: "generic/laser-rg", values: [255, 40] });
    expect(lit.lines).toBeGreaterThan(0);
    for (const patch of [{ colors: [] }, { picture: null }]) {
      const r = await run({ profile: "generic/laser-rg", values: [255, 40], patch });
      expect(r.lines).toBe(0);
      expect(r.pickables).toBeGreaterThan(0);
    }
  });

  it("moves a strobe's lamp to its one lit zone on the right", async () => {
    const r = await run({ profile: "generic/strobe", modeId: "6ch", values: [255, 0, 0, 0, 0, 255] });
    expect(r.spots).toHaveLength(1);
    expect(r.lightX[0]).toBeGreaterThan(0.05);
  });

  it("lights a tube's four segments from two decoded cells, the last two like the second", async () => {
    const r = await run({ profile: tube4, values: [255, 0, 0, 0, 0, 255], patch: { cells: [[1, 0, 0], [0, 0, 1]] } });
    const cells = r.parts["tube-cell"];
    expect(cells).toHaveLength(4);
    expect(cells[0][0]).toBeGreaterThan(1);
    for (const c of cells.slice(1)) expect(c).toEqual(cells[1]);
    expect(cells[1][2]).toBeGreaterThan(1);
  });

  it("keeps an uplight inside a glowing totem dark but its LEDs in its colour", async () => {
    const open = await run({ profile: "generic/par-rgb", values: [255, 0, 0] });
    const enclosed = await run({ profile: "generic/par-rgb", values: [255, 0, 0], enclosed: true });
    expect(shown(open)).toHaveLength(1);
    expect(open.spots).toHaveLength(1);
    expect(shown(enclosed)).toHaveLength(0);
    expect(enclosed.spots).toEqual([]);
    const leds = enclosed.parts["uplight-led"];
    expect(leds.length).toBeGreaterThan(0);
    for (const [r, g, b] of leds) expect(r).toBeGreaterThan(g + b + 1);
  });

  it("compiles and draws a rig of three hundred gobo spots through the prism", async () => {
    const errors: string[] = [];
    page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
    const spot = [128, 128, 0, 255, 8, 0, 8, 16, 0, 0, 0];
    const data = Array.from({ length: 512 }, (_, k) => (k < 440 ? spot[k % 11] : 0));
    const channel = (await double.channelsOf("subscribe_dmx"))[0];
    await double.sendChannel(channel, encodeDmxFrames(Array.from({ length: 8 }, (_, u) => ({ portAddress: 2 + u, data }))));
    const result = await page.evaluate(() => {
      const s = window.__stage!;
      const rig = Array.from({ length: 300 }, (_, i) => ({
        id: `spot-${i}`, name: `spot-${i}`, fixtureId: "generic/spot-gobo", modeId: "11ch", universe: 2 + Math.floor(i / 40), address: 1 + (i % 40) * 11,
        position: [(i % 20) - 9.5, 3.5, -4 + Math.floor(i / 20) * 0.5] as [number, number, number], rotation: [0, 0, 0] as [number, number, number], placement: "hanging",
      }));
      s.setFixtures(rig);
      let t = 400_000;
      for (let i = 0; i < 4; i++) s.step((t += 16));
      const gl = s.view.renderer.getContext();
      return { error: gl.getError(), programs: s.view.renderer.info.programs?.length ?? 0, lit: s.regionMean(0, 0, 960, 540) };
    });
    await screenshot(page, "stage-300-gobo-spots");
    expect(errors).toEqual([]);
    expect(result.error).toBe(0);
    expect(result.programs).toBeGreaterThan(0);
    expect(result.lit[0] + result.lit[1] + result.lit[2]).toBeGreaterThan(10);
  });

  it("stands a truss, a booth and tables in the room and glows a white totem in the colour of the uplight inside", async () => {
    await lightParRed();
    const result = await page.evaluate(
      ([show, at]) => {
        const s = window.__stage!;
        s.setObjects([
          { id: "totem", kind: "totem", ref: "totem", position: [at.x, 0, at.z], rotation: [0, 0, 0], params: { height: 1.5, cover: "white" } },
          { id: "truss", kind: "truss", ref: "truss", position: [0, 0, -2.9], rotation: [0, 0, 0] },
          { id: "booth", kind: "booth", ref: "booth", position: [0, 0, 1.5], rotation: [0, 0, 0] },
          { id: "table", kind: "table", ref: "table", position: [3, 0, 2], rotation: [0, 30, 0], params: { chairs: 10 } },
        ]);
        s.setFixtures(show.map((f) => (f.id === "par-a" ? { ...f, position: [at.x, 0.012, at.z] as [number, number, number], attach: { to: "totem", mount: "inside" } } : f)));
        s.view.cam.jumpToView("front");
        let t = 500_000;
        for (let i = 0; i < 4; i++) s.step((t += 16));
        const p = s.project(at.x, 0.9, at.z);
        return { glow: s.view.totemGlow("par-a"), unlinked: s.view.totemGlow("par-b"), cover: s.regionMean(p.x - 5, p.y - 10, 10, 20), chairs: s.objects.pool("chair").mesh.count };
      },
      [testShow.fixtures, PAR_A] as const,
    );
    await screenshot(page, "stage-objects-totem");
    expect(result.glow![0]).toBeGreaterThan(0.5);
    expect(result.glow![1] + result.glow![2]).toBeLessThan(0.01);
    expect(result.unlinked).toBeNull();
    expect(result.cover[0]).toBeGreaterThan(result.cover[1] + 60);
    expect(result.chairs).toBe(10);
  });

  it("reflects the beams in a glossy dance floor at the highest quality only, and not on a riser", async () => {
    await lightParRed();
    const result = await page.evaluate(
      ([show, at]) => {
        const s = window.__stage!;
        s.setFixtures(show);
        s.view.cam.jumpToView("front");
        let t = 600_000;
        const floor = (y: number) => [
          { id: "floor", kind: "dance-floor", ref: "dance-floor", position: [at.x, y, at.z + 1] as [number, number, number], rotation: [0, 0, 0] as [number, number, number], params: { w: 4, d: 4, style: "checker" } },
        ];
        const gl = s.view.renderer.getContext();
        const draw = (quality: "standard" | "max", objects: ReturnType<typeof floor>) => {
          const before = s.view.frames.stats().reflections;
          s.setQuality(quality);
          s.setObjects(objects);
          gl.getError();
          for (let i = 0; i < 6; i++) s.step((t += 16));
          // WebGL refuses a draw that reads the image it draws into, and says so here.
          const glError = gl.getError();
          // Below the uplight on screen: the floor in front of it, where its beam's reflection falls.
          const p = s.project(at.x, -0.9, at.z);
          const [r, g, b] = s.regionMean(p.x - 10, p.y - 10, 20, 20);
          return { red: r - (g + b) / 2, reflections: s.view.frames.stats().reflections - before, glError };
        };
        return {
          matte: draw("max", []),
          standard: draw("standard", floor(0)),
          glossy: draw("max", floor(0)),
          riserStandard: draw("standard", floor(0.2)),
          riser: draw("max", floor(0.2)),
        };
      },
      [testShow.fixtures, PAR_A] as const,
    );
    await screenshot(page, "stage-mirror-floor");
    expect(result.matte.reflections).toBe(0);
    expect(result.standard.reflections).toBe(0);
    expect(result.glossy.reflections).toBeGreaterThan(0);
    expect([result.glossy.glError, result.riser.glError]).toEqual([0, 0]);
    expect(result.glossy.red).toBeGreaterThan(result.standard.red + 4);
    expect(Math.abs(result.riser.red - result.riserStandard.red)).toBeLessThan(2);
  });
});
