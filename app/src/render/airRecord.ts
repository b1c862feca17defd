// Where the show's light is, coarsely: six bins along the stage's depth, refilled every frame.
// The air pass reads a centre, a size² and a colour per bin.

export const AIR_BINS = 6;
const FIRST_BIN_Z = -7.5;
const BIN_STEP = 3;

export class AirRecord {
  readonly power = new Float64Array(AIR_BINS);
  readonly color = new Float64Array(AIR_BINS * 3);
  readonly position = new Float64Array(AIR_BINS * 3);
  readonly squared = new Float64Array(AIR_BINS);
  readonly soft = new Float64Array(AIR_BINS);

  clear(): void {
    for (const a of [this.power, this.color, this.position, this.squared, this.soft]) a.fill(0);
  }

  add(r: number, g: number, b: number, power: number, x: number, y: number, z: number, soft: number): void {
    if (!(power > 0)) return;
    const o = Math.min(AIR_BINS - 1, Math.max(0, (z - FIRST_BIN_Z) / BIN_STEP));
    const s = Math.min(AIR_BINS - 2, Math.floor(o));
    const f = o - s;
    this.addTo(s, (1 - f) * power, r, g, b, x, y, z, soft);
    if (f > 0) this.addTo(s + 1, f * power, r, g, b, x, y, z, soft);
  }

  private addTo(i: number, p: number, r: number, g: number, b: number, x: number, y: number, z: number, soft: number): void {
    this.power[i] += p;
    this.color[i * 3] += r * p;
    this.color[i * 3 + 1] += g * p;
    this.color[i * 3 + 2] += b * p;
    this.position[i * 3] += x * p;
    this.position[i * 3 + 1] += y * p;
    this.position[i * 3 + 2] += z * p;
    this.squared[i] += (x * x + y * y + z * z) * p;
    this.soft[i] += soft * soft * p;
  }

  // Per bin: centre, size² and colour; an empty bin reads colour 0 at (0, −100, 0), size² 1.
  bin(i: number, haze: number): { center: [number, number, number]; size2: number; color: [number, number, number] } {
    const p = this.power[i];
    if (!(p > 0)) return { center: [0, -100, 0], size2: 1, color: [0, 0, 0] };
    const c: [number, number, number] = [this.position[i * 3] / p, this.position[i * 3 + 1] / p, this.position[i * 3 + 2] / p];
    const spread = Math.max(0, this.squared[i] / p - (c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
    const k = 0.005 * haze;
    return {
      center: c,
      size2: this.soft[i] / p + spread,
      color: [this.color[i * 3] * k, this.color[i * 3 + 1] * k, this.color[i * 3 + 2] * k],
    };
  }

  totalPower(): number {
    return this.power.reduce((a, b) => a + b, 0);
  }

  // The power-weighted centre of all the light, or null when there is none.
  center(): [number, number, number] | null {
    const p = this.totalPower();
    if (!(p > 0)) return null;
    let x = 0, y = 0, z = 0;
    for (let i = 0; i < AIR_BINS; i++) {
      x += this.position[i * 3];
      y += this.position[i * 3 + 1];
      z += this.position[i * 3 + 2];
    }
    return [x / p, y / p, z / p];
  }
}
