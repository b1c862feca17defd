// Draws the on-screen plan on a 2D canvas: the room with its grid and walls, the objects, the
// fixtures with their labels, the selection, the box being drawn, snapping guides and the
// measures. Plain drawing from a frame description; the view component decides what to show.
import { wallOutline, type FixturePlanItem } from "../../show/editing/planItems";
import { HEAD_RING } from "../../show/plan/planDrawing";
import { turnedCorners, type Box } from "../../show/plan/planGeometry";
import type { PlanScene, SceneItem } from "./planScene";
import { toScreen, type PlanView, type Size } from "./planView";
import type { ScreenLabel } from "./screenLabels";

export interface PlanMark {
  from: [number, number];
  to: [number, number];
  label: string;
}

export interface PlanFrame {
  size: Size;
  view: PlanView;
  scene: PlanScene;
  selected: ReadonlySet<string>;
  /** Where the dragged items are drawn instead of their own places. */
  moved: ReadonlyMap<string, [number, number]>;
  labels: readonly ScreenLabel[];
  box: Box | null;
  guides: readonly PlanMark[];
  marks: readonly PlanMark[];
  /** The turn handle of the one selected item, on the floor. */
  handle?: [number, number] | null;
}

const COLOURS = {
  background: "#141418",
  floor: "#1d1d22",
  grid: "#2a2a31",
  centre: "#3b3b45",
  wall: "#8a8a96",
  backWall: "#c9c9d2",
  furniture: "#2f3038",
  structure: "#3a3b45",
  objectLine: "#6e6f7c",
  fixture: "#f2f2f5",
  selected: "#4da3ff",
  label: "#d8d8e0",
  address: "#9a9aa6",
  guide: "#ff5fa2",
  measure: "#ffd166",
};

/** A symbol's half size in pixels. */
/** The font the fixtures' labels are drawn in. */
export const LABEL_FONT = "11px Inter Variable, Inter, sans-serif";

/** A label text's width as drawn (with a pixel to spare on each side). */
export function measureLabel(text: string): number {
  measuring ??= document.createElement("canvas").getContext("2d");
  if (!measuring) return text.length * 6;
  measuring.font = LABEL_FONT;
  return measuring.measureText(text).width + 2;
}
let measuring: CanvasRenderingContext2D | null | undefined;

export function symbolRadius(item: FixturePlanItem, zoom: number): number {
  return Math.max(3, Math.max(item.halfW, item.halfD) * zoom) * (item.symbol === "head" ? 1.25 : 1);
}

export function drawScreenPlan(ctx: CanvasRenderingContext2D, frame: PlanFrame): void {
  const { size, view, scene } = frame;
  const at = (x: number, z: number) => toScreen(view, size, x, z);
  const { room } = scene;
  ctx.fillStyle = COLOURS.background;
  ctx.fillRect(0, 0, size.width, size.height);

  const [rx, ry] = at(-room.halfWidth, room.backZ);
  const rw = 2 * room.halfWidth * view.zoom;
  const rh = (room.frontZ - room.backZ) * view.zoom;
  ctx.fillStyle = COLOURS.floor;
  ctx.fillRect(rx, ry, rw, rh);

  const step = view.zoom >= 8 ? 1 : 5;
  ctx.beginPath();
  for (let x = Math.ceil(-room.halfWidth / step) * step; x <= room.halfWidth; x += step) {
    const [sx] = at(x, 0);
    ctx.moveTo(sx, ry);
    ctx.lineTo(sx, ry + rh);
  }
  for (let z = Math.ceil(room.backZ / step) * step; z <= room.frontZ; z += step) {
    const [, sy] = at(0, z);
    ctx.moveTo(rx, sy);
    ctx.lineTo(rx + rw, sy);
  }
  ctx.strokeStyle = COLOURS.grid;
  ctx.lineWidth = 1;
  ctx.stroke();

  ctx.setLineDash([6, 6]);
  ctx.beginPath();
  const [cx] = at(0, 0);
  ctx.moveTo(cx, ry);
  ctx.lineTo(cx, ry + rh);
  ctx.strokeStyle = COLOURS.centre;
  ctx.stroke();
  ctx.setLineDash([]);

  ctx.strokeStyle = COLOURS.wall;
  ctx.lineWidth = 1;
  ctx.strokeRect(rx, ry, rw, rh);
  ctx.lineWidth = 3;
  ctx.beginPath();
  for (const run of wallOutline(room)) run.forEach(([x, z], i) => (i === 0 ? ctx.moveTo(...at(x, z)) : ctx.lineTo(...at(x, z))));
  ctx.stroke();
  if (room.backWall) {
    ctx.strokeStyle = COLOURS.backWall;
    ctx.lineWidth = 4;
    ctx.beginPath();
    ctx.moveTo(rx, ry);
    ctx.lineTo(rx + rw, ry);
    ctx.stroke();
  }
  ctx.lineWidth = 1;
  ctx.setLineDash([3, 3]);
  ctx.strokeStyle = COLOURS.objectLine;
  for (const [x, z] of scene.chandeliers) {
    ctx.beginPath();
    ctx.arc(...at(x, z), 0.45 * view.zoom, 0, 2 * Math.PI);
    ctx.stroke();
  }
  ctx.setLineDash([]);

  const place = (item: SceneItem) => frame.moved.get(item.id) ?? [item.x, item.z];
  for (const item of scene.items) if (item.kind === "object") drawObject(ctx, item, place(item), frame);
  for (const item of scene.items) if (item.kind === "fixture") drawFixture(ctx, item, place(item), frame);

  ctx.font = LABEL_FONT;
  ctx.textAlign = "center";
  ctx.textBaseline = "top";
  for (const label of frame.labels) {
    label.lines.forEach((line, i) => {
      ctx.fillStyle = i === 0 && label.lines.length > 1 ? COLOURS.label : COLOURS.address;
      ctx.fillText(line, label.x + label.w / 2, label.y + i * 12);
    });
  }

  drawMarks(ctx, frame.guides, COLOURS.guide, at);
  drawMarks(ctx, frame.marks, COLOURS.measure, at);

  if (frame.handle) {
    const [hx, hy] = at(...frame.handle);
    ctx.fillStyle = COLOURS.selected;
    ctx.beginPath();
    ctx.arc(hx, hy, 5, 0, 2 * Math.PI);
    ctx.fill();
  }

  if (frame.box) {
    ctx.fillStyle = "rgba(77, 163, 255, 0.12)";
    ctx.strokeStyle = COLOURS.selected;
    ctx.fillRect(frame.box.x, frame.box.y, frame.box.w, frame.box.h);
    ctx.strokeRect(frame.box.x, frame.box.y, frame.box.w, frame.box.h);
  }
}

function drawObject(ctx: CanvasRenderingContext2D, item: SceneItem & { kind: "object" }, [x, z]: [number, number], frame: PlanFrame): void {
  const { view, size } = frame;
  const o = { ...item.plan, x, z };
  const selected = frame.selected.has(item.id);
  ctx.beginPath();
  if (o.shape === "round") {
    ctx.ellipse(...toScreen(view, size, x, z), o.halfW * view.zoom, o.halfD * view.zoom, 0, 0, 2 * Math.PI);
  } else if (o.shape === "line") {
    const [a, b] = [turnedCorners(o, o.halfW, 0)[0], turnedCorners(o, o.halfW, 0)[1]];
    ctx.moveTo(...toScreen(view, size, ...a));
    ctx.lineTo(...toScreen(view, size, ...b));
  } else {
    turnedCorners(o).forEach((p, i) => (i === 0 ? ctx.moveTo(...toScreen(view, size, ...p)) : ctx.lineTo(...toScreen(view, size, ...p))));
    ctx.closePath();
  }
  if (o.shape !== "line") {
    ctx.fillStyle = o.layer === "furniture" ? COLOURS.furniture : COLOURS.structure;
    ctx.fill();
  }
  ctx.strokeStyle = selected ? COLOURS.selected : COLOURS.objectLine;
  ctx.lineWidth = selected ? 2 : 1;
  ctx.setLineDash(o.shape === "line" ? [6, 4] : []);
  ctx.stroke();
  ctx.setLineDash([]);
}

function drawFixture(ctx: CanvasRenderingContext2D, item: SceneItem & { kind: "fixture" }, [x, z]: [number, number], frame: PlanFrame): void {
  const { view, size } = frame;
  const [sx, sy] = toScreen(view, size, x, z);
  const r = symbolRadius(item.plan, view.zoom);
  const selected = frame.selected.has(item.id);
  ctx.fillStyle = selected ? COLOURS.selected : COLOURS.fixture;
  ctx.strokeStyle = ctx.fillStyle;
  ctx.lineWidth = 1.5;
  ctx.beginPath();
  if (item.plan.symbol === "bar") {
    const p = { ...item.plan, x, z };
    turnedCorners(p, Math.max(3 / view.zoom, p.halfW), Math.max(1.5 / view.zoom, p.halfD)).forEach((q, i) =>
      i === 0 ? ctx.moveTo(...toScreen(view, size, ...q)) : ctx.lineTo(...toScreen(view, size, ...q)),
    );
    ctx.closePath();
    ctx.fill();
    return;
  }
  if (item.plan.symbol === "head") {
    ctx.arc(sx, sy, HEAD_RING * r, 0, 2 * Math.PI);
    ctx.stroke();
    ctx.beginPath();
    ctx.arc(sx, sy, 0.45 * r, 0, 2 * Math.PI);
    ctx.fill();
    const a = (item.plan.aim * Math.PI) / 180;
    const dx = Math.sin(a);
    const dy = Math.cos(a);
    ctx.beginPath();
    ctx.moveTo(sx + dx * r, sy + dy * r);
    ctx.lineTo(sx + dx * r * 0.72 - dy * r * 0.22, sy + dy * r * 0.72 + dx * r * 0.22);
    ctx.lineTo(sx + dx * r * 0.72 + dy * r * 0.22, sy + dy * r * 0.72 - dx * r * 0.22);
    ctx.closePath();
    ctx.fill();
    return;
  }
  ctx.arc(sx, sy, r, 0, 2 * Math.PI);
  if (item.plan.symbol === "ring") {
    ctx.moveTo(sx + 0.5 * r, sy);
    ctx.arc(sx, sy, 0.5 * r, 0, 2 * Math.PI, true);
    ctx.fill("evenodd");
  } else ctx.fill();
}

function drawMarks(ctx: CanvasRenderingContext2D, marks: readonly PlanMark[], colour: string, at: (x: number, z: number) => [number, number]): void {
  if (marks.length === 0) return;
  ctx.strokeStyle = colour;
  ctx.fillStyle = colour;
  ctx.lineWidth = 1;
  ctx.font = LABEL_FONT;
  ctx.textAlign = "center";
  ctx.textBaseline = "bottom";
  for (const m of marks) {
    const a = at(...m.from);
    const b = at(...m.to);
    ctx.beginPath();
    ctx.moveTo(...a);
    ctx.lineTo(...b);
    ctx.stroke();
    if (m.label) ctx.fillText(m.label, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2 - 3);
  }
}
