// Gobo pictures: white-on-black drawings clipped to a disc, given as shapes in
// design units (630 units = the disc radius, x right, y down, polar angles in
// degrees clockwise on screen). paintGobo draws them on any 2D context.

export type Xy = [number, number];
export type GoboShape =
  | { kind: "disc" }
  | { kind: "dot"; at: Xy; r: number }
  | { kind: "oval"; at: Xy; angle: number; a: number; b: number }
  | { kind: "bar"; angle: number; r1: number; w1: number; r2: number; w2: number }
  | { kind: "petal"; a: Xy; b: Xy; w1: number; w2: number; stroke: number }
  | { kind: "slab"; at: Xy; angle: number; w: number; h: number; corner: number }
  | { kind: "ring"; r: number; width: number }
  | { kind: "line"; width: number; points: Xy[] }
  | { kind: "outline"; points: Xy[]; curve?: { from: Xy; control: Xy } };

export const DESIGN_RADIUS = 630;
export const GOBO_SIZE = 128;
/** The disc's radius as a share of the canvas: 0.47 × 128 = 60.16 px. */
export const DISC_SHARE = 0.47;

const RAD = Math.PI / 180;
/** A polar point (radius, angle in degrees) in design units. */
export const polar = (r: number, deg: number): Xy => [r * Math.cos(deg * RAD), r * Math.sin(deg * RAD)];
const range = (n: number): number[] => Array.from({ length: n }, (_, k) => k);
const dot = (at: Xy, r: number): GoboShape => ({ kind: "dot", at, r });
const oval = (r: number, angle: number, a: number, b: number): GoboShape => ({ kind: "oval", at: polar(r, angle), angle, a, b });
const petal = (a: Xy, b: Xy, w1: number, w2: number, stroke: number): GoboShape => ({ kind: "petal", a, b, w1, w2, stroke });
const bar = (angle: number, r1: number, w1: number, r2: number, w2: number): GoboShape => ({ kind: "bar", angle, r1, w1, r2, w2 });
const line = (width: number, ...points: Xy[]): GoboShape => ({ kind: "line", width, points });

const DOT_CLOUD: [number, number, number][] = [
  [-235, -500, 52], [-80, -525, 45], [105, -530, 45], [-360, -330, 50], [-55, -295, 45], [75, -310, 45], [200, -255, 42],
  [455, -290, 60], [-160, -205, 48], [-470, -160, 45], [75, -145, 45], [285, -140, 42], [385, -160, 45], [-210, -65, 50],
  [-30, -65, 45], [170, -55, 45], [475, -50, 42], [-385, 15, 55], [-100, 15, 48], [310, 0, 40], [-185, 90, 50], [5, 70, 45],
  [140, 65, 45], [270, 135, 42], [500, 165, 58], [-505, 140, 55], [-85, 200, 48], [45, 250, 45], [175, 225, 42],
  [310, 315, 72], [-360, 295, 45], [-175, 365, 50], [180, 445, 42], [315, 475, 40], [5, 530, 42],
];

function snowflakePetal(k: number): GoboShape {
  const a = -90 + 60 * k + 2;
  const b = a + 56;
  const from = polar(590, a);
  const to = polar(590, b);
  const mid: Xy = [(from[0] + to[0]) / 2, (from[1] + to[1]) / 2];
  const inner = polar(330, a + 28);
  const control: Xy = [2 * inner[0] - mid[0], 2 * inner[1] - mid[1]];
  // Back from b to a along a wavy edge of 23 points pulled towards the centre.
  const edge: Xy[] = range(23).map((j) => polar(590 - (18 * Math.sin((Math.PI * j) / 24) + 12 * Math.sin((5 * Math.PI * j) / 24)), b + ((a - b) * j) / 22));
  return { kind: "outline", curve: { from, control }, points: [to, ...edge] };
}

const DRAWINGS: Record<string, () => GoboShape[]> = {
  open: () => [{ kind: "disc" }],
  snowflake: () => [
    ...range(6).map(snowflakePetal),
    ...range(6).map((k) => oval(250, -90 + 60 * k, 85, 45)),
    ...[-112, -68, 0, 68, 112, 180].map((angle) => oval(150, angle, 58, 28)),
  ],
  ovalRings: () => [
    ...range(20).map((k) => oval(540, -81 + 18 * k, 75, 48)),
    ...range(20).map((k) => oval(405, -90 + 18 * k, 42, 32)),
    ...range(10).map((k) => oval(265, -72 + 36 * k, 60, 45)),
  ],
  commas: () => range(12).map((k) => petal(polar(220, -90 + 30 * k), polar(560, -90 + 30 * k), -80, -20, 50)),
  dotCloud: () => DOT_CLOUD.map(([x, y, r]) => dot([x, y], r)),
  teardrops: () => range(12).map((k) => bar(-90 + 30 * k, 120, 15, 500, 62)),
  pinwheel: () =>
    range(9).map((k) => {
      const a = -85 + 40 * k;
      return petal(polar(150, a + 32), polar(540, a), 65, 35, 100);
    }),
  pebbles: () => [
    ...range(8).map((k): GoboShape => ({ kind: "slab", at: polar(460, 22.5 + 45 * k), angle: 22.5 + 45 * k, w: 215, h: 260, corner: 80 })),
    ...range(10).map((k) => bar(-108 + 36 * k, 90, 22, 178, 50)),
  ],
  beamDot: () => [dot([0, 0], 70)],
  beamRingTiny: () => [{ kind: "ring", r: 90, width: 60 }],
  beamRingSmall: () => [{ kind: "ring", r: 200, width: 70 }],
  beamRingMedium: () => [{ kind: "ring", r: 360, width: 70 }],
  beamRingLarge: () => [{ kind: "ring", r: 540, width: 60 }],
  beamSticks: () => [
    line(60, [-430, -40], [-260, 230], [-60, -320]),
    line(60, [-360, -260], [-20, -170]),
    line(60, [140, -260], [-40, 330]),
    line(60, [140, 330], [430, -330]),
    line(60, [150, 30], [450, 100]),
  ],
  beamCross: () => [line(90, [0, -600], [0, 600]), line(90, [-600, 0], [600, 0])],
  beamDotRing: () => range(12).map((k) => dot(polar(470, 30 * k), 55)),
  beamSwirl: () => range(3).map((k) => petal(polar(60, 120 * k + 60), polar(540, 120 * k), 150, 70, 120)),
  beamBlobs: () => [
    dot([0, 0], 170),
    ...range(4).flatMap((k) => [line(110, [0, 0], polar(330, 45 + 90 * k)), dot(polar(360, 45 + 90 * k), 150)]),
  ],
  beamDotRings: () => [
    ...range(14).map((k) => dot(polar(500, (360 * k) / 14), 40)),
    ...range(8).map((k) => dot(polar(270, 45 * k + 22), 40)),
  ],
  beamSquares: () =>
    [[1, 1], [-1, 1], [-1, -1], [1, -1]].map(([sx, sy]): GoboShape => ({
      kind: "slab", at: [sx * 170, sy * 170], angle: 0, w: 260, h: 260, corner: 0,
    })),
  beamWave: () => [line(60, ...range(33).map((k): Xy => {
    const x = -520 + (1040 * k) / 32;
    return [x, -110 * Math.sin((Math.PI * x) / 520)];
  }))],
  beamDotClusters: () => [
    dot([0, 0], 80),
    ...range(6).flatMap((k) => [dot(polar(330, 60 * k + 10), 70), dot(polar(480, 60 * k + 40), 40), dot(polar(200, 60 * k + 40), 35)]),
  ],
  beamArrows: () =>
    range(3).flatMap((k) => {
      const a = -150 + 120 * k;
      return [line(55, polar(120, a), polar(520, a)), line(55, polar(380, a - 22), polar(520, a), polar(380, a + 22))];
    }),
  beamDotRow: () => [-390, -130, 130, 390].map((x) => dot([x, 0], 70)),
};

/** The gobo picture names; `open` is the default. */
export const goboNames: readonly string[] = Object.keys(DRAWINGS);

/** The name a gobo draws as: itself when known, else `open`. */
export const resolveGoboName = (name: string | null | undefined): string =>
  name && Object.prototype.hasOwnProperty.call(DRAWINGS, name) ? name : "open";

export function goboShapes(name: string | null | undefined): GoboShape[] {
  return DRAWINGS[resolveGoboName(name)]();
}

/** The part of CanvasRenderingContext2D the painters use. */
export interface PaintContext {
  fillStyle: unknown;
  strokeStyle: unknown;
  lineWidth: number;
  lineJoin: CanvasLineJoin;
  lineCap: CanvasLineCap;
  save(): void;
  restore(): void;
  translate(x: number, y: number): void;
  rotate(angle: number): void;
  scale(x: number, y: number): void;
  beginPath(): void;
  closePath(): void;
  moveTo(x: number, y: number): void;
  lineTo(x: number, y: number): void;
  quadraticCurveTo(cx: number, cy: number, x: number, y: number): void;
  arc(x: number, y: number, r: number, start: number, end: number, ccw?: boolean): void;
  ellipse(x: number, y: number, rx: number, ry: number, rotation: number, start: number, end: number): void;
  roundRect?(x: number, y: number, w: number, h: number, radii: number): void;
  rect(x: number, y: number, w: number, h: number): void;
  fill(): void;
  stroke(): void;
  clip(): void;
  fillRect(x: number, y: number, w: number, h: number): void;
}

function drawShape(ctx: PaintContext, s: GoboShape): void {
  ctx.beginPath();
  switch (s.kind) {
    case "disc":
      ctx.arc(0, 0, DESIGN_RADIUS, 0, 2 * Math.PI);
      ctx.fill();
      return;
    case "dot":
      ctx.arc(s.at[0], s.at[1], s.r, 0, 2 * Math.PI);
      ctx.fill();
      return;
    case "oval":
      ctx.ellipse(s.at[0], s.at[1], s.a, s.b, s.angle * RAD, 0, 2 * Math.PI);
      ctx.fill();
      return;
    case "bar": {
      const [ux, uy] = polar(1, s.angle);
      const [nx, ny] = [-uy, ux];
      const p1: Xy = [ux * s.r1, uy * s.r1];
      const p2: Xy = [ux * s.r2, uy * s.r2];
      ctx.moveTo(p1[0] + nx * s.w1, p1[1] + ny * s.w1);
      ctx.lineTo(p2[0] + nx * s.w2, p2[1] + ny * s.w2);
      ctx.lineTo(p2[0] - nx * s.w2, p2[1] - ny * s.w2);
      ctx.lineTo(p1[0] - nx * s.w1, p1[1] - ny * s.w1);
      ctx.closePath();
      ctx.fill();
      for (const [p, r] of [[p1, s.w1], [p2, s.w2]] as const) {
        ctx.beginPath();
        ctx.arc(p[0], p[1], r, 0, 2 * Math.PI);
        ctx.fill();
      }
      return;
    }
    case "petal": {
      const [ax, ay] = s.a;
      const [bx, by] = s.b;
      const len = Math.hypot(bx - ax, by - ay) || 1;
      const [nx, ny] = [-(by - ay) / len, (bx - ax) / len]; // the left normal of A→B
      const mx = (ax + bx) / 2;
      const my = (ay + by) / 2;
      ctx.moveTo(ax, ay);
      ctx.quadraticCurveTo(mx + 2 * s.w1 * nx, my + 2 * s.w1 * ny, bx, by);
      ctx.quadraticCurveTo(mx + 2 * s.w2 * nx, my + 2 * s.w2 * ny, ax, ay);
      ctx.closePath();
      ctx.fill();
      ctx.lineWidth = s.stroke;
      ctx.lineJoin = "round";
      ctx.stroke();
      return;
    }
    case "slab":
      ctx.save();
      ctx.translate(s.at[0], s.at[1]);
      ctx.rotate(s.angle * RAD);
      ctx.beginPath();
      roundedRect(ctx, -s.w / 2, -s.h / 2, s.w, s.h, s.corner);
      ctx.fill();
      ctx.restore();
      return;
    case "ring":
      ctx.arc(0, 0, s.r, 0, 2 * Math.PI);
      ctx.lineWidth = s.width;
      ctx.stroke();
      return;
    case "line":
      s.points.forEach(([x, y], i) => (i === 0 ? ctx.moveTo(x, y) : ctx.lineTo(x, y)));
      ctx.lineWidth = s.width;
      ctx.lineCap = "round";
      ctx.lineJoin = "round";
      ctx.stroke();
      return;
    case "outline":
      if (s.curve) {
        ctx.moveTo(s.curve.from[0], s.curve.from[1]);
        ctx.quadraticCurveTo(s.curve.control[0], s.curve.control[1], s.points[0][0], s.points[0][1]);
      } else ctx.moveTo(s.points[0][0], s.points[0][1]);
      for (const [x, y] of s.points.slice(1)) ctx.lineTo(x, y);
      ctx.closePath();
      ctx.fill();
      return;
  }
}

function roundedRect(ctx: PaintContext, x: number, y: number, w: number, h: number, r: number): void {
  const c = Math.max(0, Math.min(r, w / 2, h / 2));
  if (c === 0) {
    ctx.rect(x, y, w, h);
    return;
  }
  ctx.moveTo(x + c, y);
  ctx.lineTo(x + w - c, y);
  ctx.quadraticCurveTo(x + w, y, x + w, y + c);
  ctx.lineTo(x + w, y + h - c);
  ctx.quadraticCurveTo(x + w, y + h, x + w - c, y + h);
  ctx.lineTo(x + c, y + h);
  ctx.quadraticCurveTo(x, y + h, x, y + h - c);
  ctx.lineTo(x, y + c);
  ctx.quadraticCurveTo(x, y, x + c, y);
  ctx.closePath();
}

/** Paints a gobo on a size × size canvas: black, then the picture in white inside the disc. */
export function paintGobo(ctx: PaintContext, name: string | null | undefined, size = GOBO_SIZE): void {
  ctx.save();
  ctx.fillStyle = "#000";
  ctx.fillRect(0, 0, size, size);
  ctx.fillStyle = "#fff";
  ctx.strokeStyle = "#fff";
  ctx.translate(size / 2, size / 2);
  const px = DISC_SHARE * size;
  ctx.beginPath();
  ctx.arc(0, 0, px, 0, 2 * Math.PI);
  ctx.clip();
  const k = px / DESIGN_RADIUS;
  ctx.scale(k, k);
  for (const shape of goboShapes(name)) drawShape(ctx, shape);
  ctx.restore();
}

/** Draws a laser picture's lines (in [−1, 1]², y down as on screen) on a size × size canvas. */
export function paintLaser(ctx: PaintContext, polylines: readonly (readonly Xy[])[], size: number, color = "#fff", width = 2): void {
  ctx.save();
  ctx.fillStyle = "#000";
  ctx.fillRect(0, 0, size, size);
  ctx.translate(size / 2, size / 2);
  const k = (size / 2) * 0.9;
  ctx.strokeStyle = color;
  ctx.lineWidth = width;
  ctx.lineCap = "round";
  ctx.lineJoin = "round";
  for (const line of polylines) {
    ctx.beginPath();
    line.forEach(([x, y], i) => (i === 0 ? ctx.moveTo(x * k, y * k) : ctx.lineTo(x * k, y * k)));
    ctx.stroke();
  }
  ctx.restore();
}
