// Where the LEDs of an uplight's face go, for a count, a layout, the face's width and height
// (metres) and the angle of the first LED on a ring. Face coordinates: x across, y along.

export interface Led {
  x: number;
  y: number;
  radius: number;
}

export type LedLayoutName = "disc" | "grid" | "ring" | "ring-center";

export function ledLayout(count: number, layout: string | undefined, width: number, height: number, firstAngle = 0): Led[] {
  const n = Math.max(1, Math.round(count));
  let kind: LedLayoutName = layout === "disc" || layout === "ring" || layout === "ring-center" ? layout : "grid";
  if (kind === "disc" && n < 7) kind = "ring-center";
  if (kind === "grid" || n < 3) return grid(n, width, height);
  if (kind === "disc") return disc(n, width, height);
  return ringOf(n, kind === "ring-center", width, height, firstAngle);
}

function grid(n: number, width: number, height: number): Led[] {
  const columns = Math.max(1, Math.round(Math.sqrt((n * width) / height)));
  const rows = Math.ceil(n / columns);
  const cell = Math.min(width / columns, height / rows);
  const pitch = Math.min(0.07, 0.97 * cell);
  const radius = (0.022 / 0.07) * pitch;
  const leds: Led[] = [];
  for (let row = 0; row < rows; row++) {
    const inRow = Math.min(columns, n - row * columns);
    for (let c = 0; c < inRow; c++) {
      leds.push({ x: (c - (inRow - 1) / 2) * pitch, y: (row - (rows - 1) / 2) * pitch, radius });
    }
  }
  return leds;
}

function disc(n: number, width: number, height: number): Led[] {
  const R = 0.83 * (Math.min(width, height) / 2);
  const side = R * Math.sqrt(Math.PI / n);
  const span = Math.ceil(R / side) + 1;
  const cells: { x: number; y: number; d: number }[] = [];
  // Cells of a grid centred on the face, nearest the centre first (ties by y, then x).
  const offset = n % 2 === 1 ? 0 : 0.5;
  for (let j = -span; j <= span; j++) {
    for (let i = -span; i <= span; i++) {
      const x = (i + offset) * side;
      const y = (j + offset) * side;
      cells.push({ x, y, d: Math.hypot(x, y) });
    }
  }
  cells.sort((a, b) => a.d - b.d || a.y - b.y || a.x - b.x);
  return cells.slice(0, n).map((c) => ({ x: c.x, y: c.y, radius: 0.46 * side }));
}

function ringOf(n: number, centre: boolean, width: number, height: number, firstAngle: number): Led[] {
  const around = centre ? n - 1 : n;
  const radius = 0.3 * Math.min(width, height);
  const led = Math.min(0.022, 0.9 * radius * Math.sin(Math.PI / Math.max(1, around)));
  const leds: Led[] = [];
  if (centre) leds.push({ x: 0, y: 0, radius: Math.min(led, 0.45 * radius) });
  for (let i = 0; i < around; i++) {
    const a = firstAngle + (2 * Math.PI * i) / around;
    leds.push({ x: radius * Math.cos(a), y: radius * Math.sin(a), radius: led });
  }
  return leds;
}
