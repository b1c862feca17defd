// The plan itself on a page: the room, its grid and walls, the objects and the fixtures with
// their labels, fitted into an area at the first standard scale that holds them.
import { translate } from "../../base/i18n/translate";
import { objectDisplayName, patchLabel, wallOutline, turnedExtents, type FixturePlanItem, type ObjectPlanItem } from "../editing/planItems";
import type { Point2, RoomBox } from "../space";
import { cutText, textWidth } from "./fontMetrics";
import type { PageCanvas } from "./pageCanvas";
import { pointsPerMetre, SCALES } from "./paper";
import { boxesOverlap, planExtent, turnedCorners, turnedPoint, type Box } from "./planGeometry";
import { LABEL_HEIGHT, placeLabel } from "./planLabels";

export interface PlanContent {
  room: RoomBox;
  chandeliers: readonly Point2[];
  fixtures: readonly FixturePlanItem[];
  objects: readonly ObjectPlanItem[];
  structureHidden: boolean;
}

const INK = 0.15;
const LINES = 0.55;
const RULES = 0.88;
// The head symbol's circle, as a share of its size (its aim triangle reaches the edge).
export const HEAD_RING = 0.64;
const UNLABELLED = new Set(["table", "cocktail-table", "chair", "tree"]);

/** The first scale at which the extent fits the area, else the last. */
export function fitScale(widthM: number, depthM: number, area: Pick<Box, "w" | "h">): number {
  return SCALES.find((s) => widthM * pointsPerMetre(s) <= area.w && depthM * pointsPerMetre(s) <= area.h) ?? SCALES[SCALES.length - 1];
}

export function drawPlan(page: PageCanvas, area: Box, content: PlanContent): number {
  const { room } = content;
  const extent = planExtent(room, [...content.fixtures, ...content.objects], 0.5);
  const scale = fitScale(extent.maxX - extent.minX, extent.maxZ - extent.minZ, area);
  const k = pointsPerMetre(scale);
  const cx = (extent.minX + extent.maxX) / 2;
  const cz = (extent.minZ + extent.maxZ) / 2;
  const px = (x: number) => area.x + area.w / 2 + (x - cx) * k;
  const py = (z: number) => area.y + area.h / 2 + (z - cz) * k;
  const at = ([x, z]: readonly [number, number]): [number, number] => [px(x), py(z)];
  const line = (points: readonly (readonly [number, number])[]) => points.forEach((p, i) => (i === 0 ? page.moveTo(...at(p)) : page.lineTo(...at(p))));
  const hw = room.halfWidth;

  // The room: grid, centre lines, outline, walls.
  const step = k >= 8 ? 1 : 5;
  page.stroke(RULES, 0.25);
  for (let x = Math.ceil(-hw / step) * step; x <= hw; x += step) line([[x, room.backZ], [x, room.frontZ]]);
  for (let z = Math.ceil(room.backZ / step) * step; z <= room.frontZ; z += step) line([[-hw, z], [hw, z]]);
  page.paint("stroke");
  page.stroke(0.7, 0.4, [3, 3]);
  line([[0, room.backZ], [0, room.frontZ]]);
  if (room.backZ <= 0 && room.frontZ >= 0) line([[-hw, 0], [hw, 0]]);
  page.paint("stroke");
  page.stroke(LINES, 0.6);
  page.rect(px(-hw), py(room.backZ), 2 * hw * k, (room.frontZ - room.backZ) * k);
  page.paint("stroke");
  if (room.backWall) {
    page.stroke(INK, 2.5);
    line([[-hw, room.backZ], [hw, room.backZ]]);
    page.paint("stroke");
  }
  const runs = wallOutline(room);
  if (runs.length) {
    page.stroke(0.35, 1.6);
    runs.forEach(line);
    page.paint("stroke");
  }
  if (!content.structureHidden && content.chandeliers.length) {
    page.stroke(LINES, 0.5, [2, 2]);
    for (const [x, z] of content.chandeliers) page.circle(px(x), py(z), 0.45 * k);
    page.paint("stroke");
  }
  page.fill(0.5);
  page.text(px(0), py(room.frontZ) + 11, translate("Audience"), 7, false, "center");

  // Every symbol's box is taken before any label is placed.
  const symbols = content.fixtures.map((f) => {
    const s = Math.max(2.2, Math.max(f.halfW, f.halfD) * k) * (f.symbol === "head" ? 1.25 : 1);
    return { item: f, x: px(f.x), y: py(f.z), s };
  });
  const taken: Box[] = symbols.map(({ x, y, s }) => ({ x: x - s, y: y - s, w: 2 * s, h: 2 * s }));

  for (const o of content.objects) drawObject(page, o, k, at, taken);

  page.fill(INK);
  page.stroke(INK, 0.8);
  for (const { item, x, y, s } of symbols) drawSymbol(page, item, x, y, s, k, at);

  const nameRoom = Math.min(90, area.w);
  for (const { item, x, y, s } of symbols) {
    const name = cutText(item.fixture.name, nameRoom, 6, true);
    const address = patchLabel(item.fixture);
    const width = Math.max(textWidth(name, 6, true), textWidth(address, 6));
    const { box, leader } = placeLabel({ x, y, size: s, width }, area, taken);
    if (leader) {
      page.stroke(LINES, 0.3);
      page.moveTo(leader[0], leader[1]);
      page.lineTo(leader[2], leader[3]);
      page.paint("stroke");
    }
    const mid = box.x + box.w / 2;
    page.fill(INK);
    page.text(mid, box.y + 5.5, name, 6, true, "center");
    page.fill(0.3);
    page.text(mid, box.y + LABEL_HEIGHT - 1, address, 6, false, "center");
  }
  return scale;
}

function drawObject(page: PageCanvas, o: ObjectPlanItem, k: number, at: (p: readonly [number, number]) => [number, number], taken: Box[]): void {
  const [x, y] = at([o.x, o.z]);
  const polygon = (points: [number, number][]) => page.polygon(points.map(at));
  if (o.shape === "round") {
    page.stroke(LINES, 0.5, o.object.kind === "table" ? [2, 2] : []);
    page.fill(0.96);
    page.ellipse(x, y, o.halfW * k, o.halfD * k);
    page.paint("both");
    if (o.innerRadius > 0) {
      page.fill(0.9);
      page.circle(x, y, o.innerRadius * k);
      page.paint("fill");
    }
  } else if (o.shape === "line") {
    page.stroke(LINES, 0.5, [3, 2]);
    page.moveTo(...at(turnedPoint(o, -o.halfW, 0)));
    page.lineTo(...at(turnedPoint(o, o.halfW, 0)));
    page.paint("stroke");
  } else if (o.shape === "truss") {
    page.stroke(0.3, 0.7);
    polygon(turnedCorners(o));
    const pitch = Math.max(0.29, 2 * o.halfD);
    const steps = Math.max(1, Math.round((2 * o.halfW) / pitch));
    for (let i = 0; i <= steps; i++) {
      const p = at(turnedPoint(o, -o.halfW + (2 * o.halfW * i) / steps, i % 2 ? o.halfD : -o.halfD));
      if (i === 0) page.moveTo(...p);
      else page.lineTo(...p);
    }
    page.paint("stroke");
  } else {
    page.stroke(LINES, 0.6);
    page.fill(o.layer === "furniture" ? 0.96 : 0.92);
    polygon(turnedCorners(o));
    page.paint("both");
  }
  if (UNLABELLED.has(o.object.kind)) return;
  const name = objectDisplayName(o.object);
  const extents = turnedExtents(o.halfW, o.halfD, o.turn);
  const width = textWidth(name, 6.5);
  if (width > 2 * extents.halfW * k - 4) return;
  const deep = 2 * extents.halfD * k >= 9.5;
  const baseline = deep ? y + 6.5 * 0.35 : y - extents.halfD * k - 2;
  const box = { x: x - width / 2, y: baseline - 6.5 * 0.75, w: width, h: 6.5 };
  if (taken.some((t) => boxesOverlap(t, box))) return;
  taken.push(box);
  page.fill(0.45);
  page.text(x, baseline, name, 6.5, false, "center");
}

function drawSymbol(page: PageCanvas, f: FixturePlanItem, x: number, y: number, s: number, k: number, at: (p: readonly [number, number]) => [number, number]): void {
  if (f.symbol === "bar") {
    const halfW = Math.max(2.2, f.halfW * k) / k;
    const halfD = Math.max(1.2, f.halfD * k) / k;
    page.polygon(turnedCorners(f, halfW, halfD).map(at));
    page.paint("fill");
  } else if (f.symbol === "head") {
    // The circle, the inner disc and the aim triangle all stay inside the symbol's box.
    page.circle(x, y, HEAD_RING * s);
    page.paint("stroke");
    page.circle(x, y, 0.45 * s);
    page.paint("fill");
    // The aim: forward is towards the audience at no turn.
    const a = (f.aim * Math.PI) / 180;
    const dx = Math.sin(a);
    const dy = Math.cos(a);
    const tip: [number, number] = [x + dx * s, y + dy * s];
    const base = s * 0.72;
    const side = s * 0.22;
    page.polygon([tip, [x + dx * base - dy * side, y + dy * base + dx * side], [x + dx * base + dy * side, y + dy * base - dx * side]]);
    page.paint("fill");
  } else if (f.symbol === "ring") {
    page.circle(x, y, s);
    page.paint("fill");
    page.fill(1);
    page.circle(x, y, 0.5 * s);
    page.paint("fill");
    page.fill(INK);
  } else {
    page.circle(x, y, s);
    page.paint("fill");
  }
}
