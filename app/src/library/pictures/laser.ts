// Laser pictures: line drawings as open polylines in the square [−1, 1] × [−1, 1],
// traced by the laser visual. A profile names them (`pattern`, `laserPattern`).
export type Point = [number, number];
export type Polyline = Point[];

/** n + 1 points of an arc (angles in radians). */
export function arc(cx: number, cy: number, r: number, from: number, to: number, n = 24): Polyline {
  const out: Polyline = [];
  for (let k = 0; k <= n; k++) {
    const a = from + ((to - from) * k) / n;
    out.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  return out;
}

/** The four corners of a rectangle and the first again. */
export function rect(x0: number, y0: number, x1: number, y1: number): Polyline {
  return [[x0, y0], [x1, y0], [x1, y1], [x0, y1], [x0, y0]];
}

function pointAt(line: Polyline, cumulative: number[], distance: number): Point {
  for (let i = 1; i < line.length; i++) {
    if (distance <= cumulative[i] || i === line.length - 1) {
      const span = cumulative[i] - cumulative[i - 1];
      const t = span > 0 ? Math.min(1, Math.max(0, (distance - cumulative[i - 1]) / span)) : 0;
      return [line[i - 1][0] + (line[i][0] - line[i - 1][0]) * t, line[i - 1][1] + (line[i][1] - line[i - 1][1]) * t];
    }
  }
  return [...line[0]] as Point;
}

/** The polyline split into t dashes, dash k covering k/t to (k + duty)/t of its length, 5 points each. */
export function dashes(line: Polyline, t: number, duty = 0.55): Polyline[] {
  const cumulative = [0];
  for (let i = 1; i < line.length; i++)
    cumulative.push(cumulative[i - 1] + Math.hypot(line[i][0] - line[i - 1][0], line[i][1] - line[i - 1][1]));
  const total = cumulative[cumulative.length - 1];
  const out: Polyline[] = [];
  for (let k = 0; k < t; k++) {
    const start = (k / t) * total;
    const end = ((k + duty) / t) * total;
    const dash: Polyline = [];
    for (let j = 0; j < 5; j++) dash.push(pointAt(line, cumulative, start + ((end - start) * j) / 4));
    out.push(dash);
  }
  return out;
}

/** The seeded generator of `dots` and `scatter`: uniform draws in [0, 1]. */
export function seededDraws(seed: number): () => number {
  let s = seed;
  return () => {
    s = (s * 16807) % 2147483647;
    return (s - 1) / 2147483646;
  };
}

function shortDashes(count: number, seed: number, x: (u: number) => number, y: (u: number) => number, length: number): Polyline[] {
  const next = seededDraws(seed);
  const out: Polyline[] = [];
  for (let i = 0; i < count; i++) {
    const px = x(next());
    const py = y(next());
    out.push([[px, py], [px + length, py]]);
  }
  return out;
}

const PI = Math.PI;
const LINE: Polyline = [[-1, 0], [1, 0]];

export const laserPictures: Readonly<Record<string, readonly Polyline[]>> = {
  circle: [arc(0, 0, 1, 0, 2 * PI, 48)],
  "circle-gaps": [0, 1, 2, 3].map((k) => arc(0, 0, 1, (k * PI) / 2 + 0.2, ((k + 1) * PI) / 2 - 0.2, 12)),
  triangle: [[[-1, 0.85], [1, 0.85], [0, -0.95], [-1, 0.85]]],
  square: [rect(-0.9, -0.9, 0.9, 0.9)],
  "square-dashed": dashes(rect(-0.9, -0.9, 0.9, 0.9), 12),
  "square-in-square": [rect(-0.9, -0.9, 0.9, 0.9), rect(-0.45, -0.45, 0.45, 0.45)],
  plus: [[
    [-0.3, 0.9], [0.3, 0.9], [0.3, 0.3], [0.9, 0.3], [0.9, -0.3], [0.3, -0.3], [0.3, -0.9],
    [-0.3, -0.9], [-0.3, -0.3], [-0.9, -0.3], [-0.9, 0.3], [-0.3, 0.3], [-0.3, 0.9],
  ]],
  star: [Array.from({ length: 11 }, (_, k): Point => {
    const a = PI / 2 + (2 * PI * k) / 10;
    const r = k % 2 === 0 ? 1 : 0.42;
    return [r * Math.cos(a), r * Math.sin(a)];
  })],
  step: [[[-0.9, -0.9], [0.9, -0.9], [0.9, 0.9], [0.3, 0.9], [0.3, -0.3], [-0.9, -0.3], [-0.9, -0.9]]],
  bowtie: [[[-1, 0.8], [1, -0.8], [1, 0.8], [-1, -0.8], [-1, 0.8]]],
  spiral: [Array.from({ length: 73 }, (_, k): Point => {
    const n = k / 72;
    const a = 5.2 * PI * n;
    const r = 0.12 + 0.88 * n;
    return [r * Math.cos(a), r * Math.sin(a)];
  })],
  "arcs-apart": [arc(-1.2, 0, 0.9, -0.9, 0.9, 16), arc(1.2, 0, 0.9, PI - 0.9, PI + 0.9, 16)],
  hook: [arc(0, 0, 0.8, -0.3, 1.6 * PI, 28)],
  "arcs-diagonal": [arc(0.2, -0.2, 1, 0.55 * PI, 0.9 * PI, 12), arc(-0.2, 0.2, 1, -0.45, -0.1, 12)],
  "two-triangles": [[[-1, 0.5], [1, 0.5], [0.5, -0.4], [0, 0.5], [-0.5, -0.4], [-1, 0.5]]],
  zigzag: [Array.from({ length: 9 }, (_, k): Point => [-1 + 0.25 * k, k % 2 === 0 ? 0.25 : -0.25])],
  v: [[[-0.7, 0.9], [0, -0.9], [0.7, 0.9]]],
  m: [[[-0.8, -0.9], [-0.5, 0.9], [0, -0.4], [0.5, 0.9], [0.8, -0.9]]],
  meander: [[[-0.6, 0.9], [0.6, 0.9], [0.6, 0.3], [-0.6, 0.3], [-0.6, -0.3], [0.6, -0.3], [0.6, -0.9], [-0.6, -0.9]]],
  line: [LINE],
  "line-dashed": dashes(LINE, 3, 0.7),
  "line-dashed-bold": dashes(LINE, 3, 0.85),
  "line-dotted": dashes(LINE, 12, 0.4),
  "two-lines": [[[-1, 0.7], [1, 0.7]], [[-1, -0.7], [1, -0.7]]],
  cross: [[[-1, 0], [1, 0]], [[0, 1], [0, -1]]],
  "two-dashes": [[[0.3, 0.7], [1, 0.7]], [[-1, -0.7], [-0.3, -0.7]]],
  "four-corners": [
    [[-1, 0.3], [-0.4, 0.9]], [[0.4, 0.9], [1, 0.3]], [[1, -0.3], [0.4, -0.9]], [[-0.4, -0.9], [-1, -0.3]],
  ],
  "two-squares": [rect(0.55, 0.45, 0.8, 0.7), rect(-0.8, -0.7, -0.55, -0.45)],
  "four-squares": [
    rect(-0.8, 0.45, -0.55, 0.7), rect(0.55, 0.45, 0.8, 0.7), rect(-0.8, -0.7, -0.55, -0.45), rect(0.55, -0.7, 0.8, -0.45),
  ],
  "small-circle": [arc(0, -0.3, 0.18, 0, 2 * PI, 20)],
  "arc-dashed": dashes(arc(0, 0.9, 1.2, 1.2 * PI, 1.8 * PI), 8, 0.6),
  dots: shortDashes(64, 11, (u) => -1 + 1.97 * u, (u) => -1 + 2 * u, 0.03),
  scatter: shortDashes(14, 7, (u) => -0.6 + 1.2 * u, (u) => -0.8 + 1.6 * u, 0.12),
};

export const laserPictureNames: readonly string[] = Object.keys(laserPictures);

/** A laser picture by name; an unknown name draws `circle`. */
export function laserPicture(name: string | null | undefined): readonly Polyline[] {
  return (name && Object.prototype.hasOwnProperty.call(laserPictures, name) ? laserPictures[name] : undefined) ?? laserPictures.circle;
}
