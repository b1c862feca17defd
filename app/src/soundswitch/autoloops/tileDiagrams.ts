// The small diagrams on the effect dialog's tiles: a grid of four lights over eight beats
// drawn from the effect engine itself (seeded, so a tile looks the same every time), a
// palette's strip, a movement shape's path, the order dots.
import { MOVEMENT_SHAPES, shapePoint, type PanTilt } from "../../library/aim";
import { EFFECT_KINDS, effectRecord, type EffectOptions, type LightOrder } from "../../show/sceneRecords/effectCatalogue";
import { effectOutputs, type EffectOutput } from "../effects/effectOutputs";
import { orderLights } from "../effects/orderLights";
import { PALETTES, paletteById } from "../../show/sceneRecords/palettes";
import type { Rgb } from "../../show/sceneRecords/records";
import { seededRandom } from "../effects/seededRandom";
import { TICKS_PER_BEAT, colorAt, intensityAt, strobeAt } from "../effects/timelines";

const LIGHTS = 4;
const BEATS = 8;
const SAMPLES = 4;
const UNLIT = "rgba(255, 255, 255, 0.1)";
const PLAIN: Rgb = [244, 241, 232];

interface Sample {
  level: number;
  color: Rgb | null;
}

/** Per light, per beat, the CSS background of its cell (one colour, or four bands). */
export type DiagramGrid = string[][];

/** The grid of a tile, or null for the kinds drawn otherwise (palettes, Positions, movements). */
export function diagramGrid(options: EffectOptions): DiagramGrid | null {
  const info = EFFECT_KINDS[options.kind];
  if (info.category === "Palettes" || info.category === "Position" || info.category === "Movement") return null;
  const { kind, ...params } = options;
  const effect = effectRecord("diagram", kind, null, undefined, params);
  const lights = Array.from({ length: LIGHTS }, (_, x) => ({ id: String(x), x, head: false }));
  const outputs = effectOutputs(effect, {
    start: 0, end: BEATS * TICKS_PER_BEAT, lights, random: seededRandom(`diagram:${kind}`), holds: () => true,
  });
  const onePerBeat = info.category === "Chase" || info.outputs.every((o) => o === "strobe");
  return lights.map((light) => {
    const output = outputs.get(light.id);
    return Array.from({ length: BEATS }, (_, beat) => {
      const samples = Array.from({ length: SAMPLES }, (_, k) => sampleAt(output, (beat + (k + 0.5) / SAMPLES) * TICKS_PER_BEAT));
      if (onePerBeat) {
        const brightest = samples.reduce((a, b) => (b.level > a.level ? b : a));
        return cellColor({ level: brightest.level > 0 ? 1 : 0, color: brightest.color });
      }
      const cells = samples.map(cellColor);
      if (cells.every((c) => c === cells[0])) return cells[0];
      const bands = cells.map((c, k) => `${c} ${(k * 100) / SAMPLES}% ${((k + 1) * 100) / SAMPLES}%`);
      return `linear-gradient(to right, ${bands.join(", ")})`;
    });
  });
}

function sampleAt(output: EffectOutput | undefined, tick: number): Sample {
  if (!output) return { level: 0, color: null };
  const color = output.colors ? colorAt(output.colors, tick) : null;
  let level = 0;
  if (output.intensity) level = intensityAt(output.intensity, tick) ?? 0;
  else if (output.colors) level = color ? 1 : 0;
  else if (output.strobes) level = strobeAt(output.strobes, tick) !== null ? 1 : 0;
  return { level, color };
}

function cellColor({ level, color }: Sample): string {
  if (!(level > 0)) return UNLIT;
  const [r, g, b] = color ?? PLAIN;
  return `rgba(${r}, ${g}, ${b}, ${Math.round((0.12 + 0.88 * level) * 100) / 100})`;
}

/** The colours a palette tile shows: its palette's, or the rainbow's for an unknown or random one. */
export function paletteStrip(paletteId: string): Rgb[] {
  const palette = paletteById(paletteId) ?? PALETTES[0];
  return palette.colors.map((c) => [...c] as Rgb);
}

/** The shape's path over one period, as SVG points in a 100 by 34 box. */
export function shapePath(shape: number): string {
  if (!(shape >= 0 && shape < MOVEMENT_SHAPES.length)) return "";
  const at: PanTilt = { pan: 0, tilt: 0 };
  const points: string[] = [];
  for (let i = 0; i <= 96; i++) {
    shapePoint(shape, (i / 96) * Math.PI * 2, at);
    points.push(`${oneDecimal(50 + at.pan * 30)},${oneDecimal(17 - at.tilt * 13)}`);
  }
  return points.join(" ");
}

const oneDecimal = (value: number): string => String(Math.round(value * 10) / 10);

/** The opacity of six dots in a row, brighter first, in the groups the order walks them. */
export function orderDots(order: LightOrder): number[] {
  const groups = orderLights(Array.from({ length: 6 }, (_, x) => ({ id: String(x), x, head: false })), order);
  const dots = Array<number>(6).fill(0.2);
  const n = groups.length;
  groups.forEach((group, i) => {
    const opacity = n === 1 ? 1 : Math.round((1 - (i / (n - 1)) * 0.8) * 100) / 100;
    for (const light of group) dots[Number(light.id)] = opacity;
  });
  return dots;
}
