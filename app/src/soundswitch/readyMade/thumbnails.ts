// Scene thumbnails and colour strips: each ready-made scene shows its occasion's gradient
// and symbol; an own scene a gradient from its lights' colours; steps and autoloops a
// strip of colours from their effects or their lights.
import type { FixtureProfile } from "../../library/profile";
import { isMovingHeadCategory } from "../../show/linkedGroups";
import { playList } from "../effects/autoloopOps";
import { byX, mixColors, sameColor } from "../../show/sceneLooks/colours";
import { paramOf } from "../../show/sceneRecords/effectCatalogue";
import type { FixtureSource, StageFixture } from "../project/fixtureSource";
import { paletteColors } from "../../show/sceneRecords/palettes";
import { READY_PREFIX } from "./readyMadeScenes";
import type { AutoloopBody, Rgb, SceneLight, Step } from "../../show/sceneRecords/records";
import { colorWheelSlot } from "../../show/sceneLooks/sceneChannels";
import type { SymbolName } from "./thumbnailSymbols";

export interface Thumbnail {
  stops: Rgb[];
  symbol: SymbolName | null;
  ink: "light" | "dark";
  /** The CSS background: a 135° gradient through the stops. */
  background: string;
}

const OCCASIONS: Readonly<Record<string, [Rgb[], SymbolName, "light" | "dark"]>> = {
  ceremony: [[[150, 110, 70], [70, 50, 35]], "rings", "light"],
  "grand-entrance": [[[120, 125, 140], [40, 42, 55]], "sparkle", "light"],
  dinner: [[[150, 80, 20], [60, 30, 8]], "cutlery", "light"],
  toasts: [[[160, 110, 60], [70, 45, 25]], "glasses", "light"],
  "first-dance": [[[120, 80, 180], [150, 70, 130]], "heart", "light"],
  spotlight: [[[45, 48, 58], [12, 13, 18]], "spotlight", "light"],
  "party-blue-purple": [[[0, 50, 220], [120, 0, 210]], "disco", "light"],
  "party-red-gold": [[[209, 0, 0], [220, 140, 0]], "disco", "light"],
  "party-rainbow": [[[217, 26, 26], [217, 170, 0], [0, 196, 102], [0, 119, 217], [162, 34, 217]], "disco", "light"],
  "party-ice": [[[0, 176, 204], [170, 230, 245]], "disco", "light"],
  "last-dance": [[[153, 84, 24], [60, 35, 10]], "moon", "light"],
  "full-white": [[[225, 230, 240], [160, 170, 190]], "sun", "dark"],
  blackout: [[[20, 22, 28], [10, 11, 14]], "power", "dark"],
};

const DARK: Rgb = [24, 30, 44];
const UNCOLOURED_HEAD: Rgb = [236, 242, 255];

export function gradientCss(stops: readonly Rgb[]): string {
  const n = stops.length;
  const parts = stops.map((c, i) => `rgb(${c[0]}, ${c[1]}, ${c[2]}) ${n > 1 ? Math.round((i / (n - 1)) * 100) : 0}%`);
  return `linear-gradient(135deg, ${parts.join(", ")})`;
}

export function sceneThumbnail(scene: { id: string; lights: readonly SceneLight[] }, fixtures: readonly StageFixture[], library: FixtureSource): Thumbnail {
  const occasion = scene.id.startsWith(READY_PREFIX) ? OCCASIONS[scene.id.slice(READY_PREFIX.length)] : undefined;
  if (occasion) {
    const [stops, symbol, ink] = occasion;
    return { stops: stops.map((c) => [...c] as Rgb), symbol, ink, background: gradientCss(stops) };
  }
  const stops = lightStops(scene.lights, fixtures, library);
  return { stops, symbol: null, ink: "light", background: gradientCss(stops) };
}

/** The shown colour of a light on its fixture: a fixed colour wheel's nearest slot, white-blue on an uncoloured head. */
function shownColor(light: SceneLight, profile: FixtureProfile, library: FixtureSource, fixture: StageFixture): Rgb | null {
  const mode = library.mode(fixture.fixtureId, library.currentModeId(fixture.fixtureId, fixture.modeId));
  const wheel = profile.wheels?.colorWheel;
  const slots = mode?.slots ?? [];
  const wheelOnly = slots.some((s) => s.part === "head" && s.attr === "colorWheel") && !slots.some((s) => ["red", "green", "blue"].includes(s.attr));
  if (light.color && wheel && wheelOnly) {
    const slot = colorWheelSlot(wheel, light.color);
    const hex = slot === undefined ? undefined : wheel.slots[slot].hex;
    if (hex) {
      const n = parseInt(hex.replace("#", ""), 16);
      return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
    }
  }
  if (light.color) return light.color;
  return isMovingHeadCategory(profile.category) ? UNCOLOURED_HEAD : null;
}

/** The gradient stops of an own scene or step: the three strongest colours of its lit lights. */
export function lightStops(lights: readonly SceneLight[], fixtures: readonly StageFixture[], library: FixtureSource): Rgb[] {
  const byId = new Map(lights.map((l) => [l.fixtureId, l]));
  const groups: { color: Rgb; sum: number; count: number }[] = [];
  for (const fixture of byX(fixtures)) {
    const light = byId.get(fixture.id);
    const profile = library.get(fixture.fixtureId);
    if (!light || !profile || light.intensity === null || !(light.intensity > 0)) continue;
    const color = shownColor(light, profile, library, fixture);
    if (!color) continue;
    const group = groups.find((g) => sameColor(g.color, color));
    if (group) {
      group.sum += light.intensity;
      group.count++;
    } else groups.push({ color, sum: light.intensity, count: 1 });
  }
  const top = [...groups].sort((a, b) => b.sum - a.sum).slice(0, 3);
  const stops = top.map((g) => mixColors(DARK, g.color, 0.35 + 0.65 * (g.sum / g.count)));
  if (stops.length === 0) return [[...DARK], [...DARK]];
  if (stops.length === 1) return [stops[0], mixColors(stops[0], [0, 0, 0], 0.45)];
  return stops;
}

/** A step's two colours: from its last effect that has colours, else its lights' gradient. */
export function stepStrip(step: Step, fixtures: readonly StageFixture[], library: FixtureSource): Rgb[] {
  for (let i = step.effects.length - 1; i >= 0; i--) {
    const e = step.effects[i];
    let colors: Rgb[] = [];
    if (e.kind === "color-chase") colors = [paramOf(e, "background"), paramOf(e, "color")];
    else if (e.kind === "color-drop") colors = [paramOf(e, "color")];
    else if (e.kind === "rainbow-drop") colors = paletteColors("rainbow");
    else if (e.kind === "palette" || e.kind === "build-up" || e.kind === "break-down") colors = paletteColors(paramOf(e, "palette"));
    if (colors.length > 0) return colors.slice(0, 2).map((c) => [...c] as Rgb);
  }
  return lightStops(step.lights, fixtures, library).slice(0, 2);
}

/** An autoloop's four colours from its first played steps, repeated to fill four. */
export function autoloopStrip(loop: AutoloopBody, fixtures: readonly StageFixture[], library: FixtureSource): Rgb[] {
  const spans = playList(loop).slice(0, 4);
  if (spans.length === 0) return [0, 1, 2, 3].map(() => [...DARK] as Rgb);
  const strips = spans.map((p) => stepStrip(loop.steps[p.index], fixtures, library));
  const colors = spans.length === 4 ? strips.map((s) => s[0]) : strips.flat();
  return [0, 1, 2, 3].map((i) => [...colors[i % colors.length]] as Rgb);
}
