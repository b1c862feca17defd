import { describe, expect, it } from "vitest";
import { fadePreviewMix, fadeSliderPosition, fadeSliderSeconds, fadeSummary } from "./fades";
import { PROFILES, fixture, testLibrary } from "../fixtures/profiles";
import { emptyLight, type Scene, type SceneLight } from "../../show/sceneRecords/records";
import { ScenePlayer } from "./scenePlayer";

const library = testLibrary();

function setUp() {
  const universe = new Uint8Array(512);
  const store = { universes: new Map<number, { data: Uint8Array }>([[0, { data: universe }]]) };
  const clock = { now: 1000 };
  const timers: { fn: () => void; at: number }[] = [];
  const player = new ScenePlayer({
    library, store, clock: () => clock.now,
    timers: { setTimeout: (fn, ms) => timers.push({ fn, at: clock.now + ms }), clearTimeout: () => {} },
  });
  const bytes = (f: ReturnType<typeof fixture>) => {
    const state = player.read(f, library.mode(f.fixtureId, "m")!);
    return state ? Object.values(state.head) : null;
  };
  return { universe, store, clock, player, bytes, timers };
}

const light = (fixtureId: string, l: Partial<SceneLight>): SceneLight => ({ ...emptyLight(fixtureId), ...l });
const scene = (lights: SceneLight[], id = "s"): Scene => ({ id, name: id, lights, fadeIn: 0, fadeOut: 0 });

describe("the scene player", () => {
  const par = fixture("par", PROFILES.rgbw, 0, 1);
  const head = fixture("head", PROFILES.wash, 0, 1, 5);

  it("lays the scene over live DMX and halves live colours for a dimming without colour", () => {
    const { universe, player, bytes } = setUp();
    universe.set([200, 100, 50, 10]);
    expect(bytes(par)).toBeNull();
    player.show(scene([light("par", { intensity: 0.5 })]), [par]);
    expect(bytes(par)).toEqual([100, 50, 25, 5]);
    player.show(scene([light("par", { intensity: 0.5, color: [255, 0, 0] })]), [par]);
    expect(bytes(par)).toEqual([128, 0, 0, 0]);
    player.show(null, [par]);
    expect(player.has("par")).toBe(false);
  });

  it("blinks the colour of a strobing light without a strobe channel at 18 Hz", () => {
    const { clock, player, bytes } = setUp();
    player.show(scene([light("par", { intensity: 1, color: [255, 255, 255], strobe: 0.5 })]), [par]);
    const seen = [0, 20, 30, 50, 60].map((ms) => {
      clock.now = 2000 + ms;
      return bytes(par)![0];
    });
    // 2000 ms is the start of an even half-period of 27.78 ms.
    expect(seen).toEqual([255, 255, 0, 0, 255]);
  });

  it("centres pan and tilt of a fixture on a universe never received, unless the scene aims it", () => {
    const { player, bytes } = setUp();
    const far = { ...head, universe: 9 };
    player.show(scene([light("head", { intensity: 1 })]), [far]);
    expect(bytes(far)!.slice(0, 5)).toEqual([128, 0, 128, 0, 255]);
  });

  it("keeps movements running through a colour edit and restarts them when their speed changes", () => {
    const { clock, player, bytes } = setUp();
    const moving = (speed: number, color: [number, number, number]) =>
      scene([light("head", { intensity: 1, color, point: [0, 0, 0], movement: { shape: 0, size: 1, speed } })]);
    const aims = new Map([["head", { pan: 0.5, tilt: 0.5 }]]);
    player.show(moving(0.5, [255, 0, 0]), [head], aims);
    clock.now += 1500;
    const running = bytes(head)!.slice(0, 4);
    player.show(moving(0.5, [0, 0, 255]), [head], aims);
    expect(bytes(head)!.slice(0, 4)).toEqual(running);
    player.show(moving(0.6, [0, 0, 255]), [head], aims);
    // Phase 0 of a circle: the full pan offset of 0.1 (0.6 as 16 bits), tilt at the centre.
    expect(bytes(head)!.slice(0, 4)).toEqual([153, 153, 128, 0]);
  });

  it("previews a fade: live, in, the scene, out, live, then the scene again", () => {
    const { universe, clock, player, bytes, timers } = setUp();
    universe.set([0, 0, 0, 0]);
    player.show(scene([light("par", { intensity: 1, color: [200, 0, 0] })]), [par]);
    player.playFade(2, 2);
    const at = (s: number) => {
      clock.now = 5000 + s * 1000;
      return bytes(par)![0];
    };
    clock.now = 5000;
    player.playFade(2, 2);
    expect([at(0.5), at(2), at(4), at(6), at(7.5)]).toEqual([0, 100, 200, 100, 0]);
    expect(player.fading()).toBe(true);
    timers[timers.length - 1].fn();
    expect([player.fading(), at(9)]).toEqual([false, 200]);
  });
});

describe("fade helpers", () => {
  it("maps the slider's two halves and names fades", () => {
    expect(fadeSliderSeconds(75)).toBe(17.5);
    expect(fadeSliderPosition(17.5)).toBe(75);
    expect(fadeSliderSeconds(25)).toBe(2.5);
    expect(fadeSummary(2, 2)).toBe("Smooth · 2 s");
    expect(fadeSummary(0, 0)).toBe("Cut");
    expect(fadeSummary(1.5, 3)).toBe("In 1.5 s · Out 3 s");
    expect(fadeSummary(3, 3)).toBe("3 s");
  });

  it("cuts a zero fade: 1 s live, 2 s scene, 1 s live, then over", () => {
    expect([0.5, 1, 2.9, 3.5, 4].map((t) => fadePreviewMix(t, 0, 0))).toEqual([0, 1, 1, 0, undefined]);
  });
});
