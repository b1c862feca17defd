// One page of the plan's PDF as a list of drawing operators. Callers lay out with the origin
// at the top left and y growing down; the canvas flips y to the PDF's bottom-up axis.
import { textWidth } from "./fontMetrics";
import { pdfNumber as n, pdfString } from "./pdfText";

/** A grey from 0 (black) to 1 (white), or an RGB triple of 0 to 1. */
export type Colour = number | readonly [number, number, number];
export type PaintMode = "stroke" | "fill" | "both";
export type Align = "left" | "center" | "right";

// Control points of a quarter ellipse drawn as one cubic curve.
const KAPPA = 0.5522847498;

function colour(c: Colour, stroke: boolean): string {
  if (typeof c === "number") return `${n(c)} ${stroke ? "G" : "g"}`;
  return `${n(c[0])} ${n(c[1])} ${n(c[2])} ${stroke ? "RG" : "rg"}`;
}

export class PageCanvas {
  readonly ops: string[] = [];

  constructor(
    readonly width: number,
    readonly height: number,
  ) {}

  private pt(x: number, y: number): string {
    return `${n(x)} ${n(this.height - y)}`;
  }

  save(): void {
    this.ops.push("q");
  }

  restore(): void {
    this.ops.push("Q");
  }

  stroke(c: Colour, width: number, dashes: readonly number[] = []): void {
    this.ops.push(colour(c, true), `${n(width)} w`, `[${dashes.map(n).join(" ")}] 0 d`);
  }

  fill(c: Colour): void {
    this.ops.push(colour(c, false));
  }

  moveTo(x: number, y: number): void {
    this.ops.push(`${this.pt(x, y)} m`);
  }

  lineTo(x: number, y: number): void {
    this.ops.push(`${this.pt(x, y)} l`);
  }

  close(): void {
    this.ops.push("h");
  }

  polygon(points: readonly (readonly [number, number])[]): void {
    points.forEach(([x, y], i) => (i === 0 ? this.moveTo(x, y) : this.lineTo(x, y)));
    this.close();
  }

  /** A rectangle given by its top-left corner. */
  rect(x: number, y: number, w: number, h: number): void {
    this.ops.push(`${this.pt(x, y + h)} ${n(w)} ${n(h)} re`);
  }

  ellipse(cx: number, cy: number, rx: number, ry: number): void {
    const kx = rx * KAPPA;
    const ky = ry * KAPPA;
    const curve = (x1: number, y1: number, x2: number, y2: number, x: number, y: number) =>
      this.ops.push(`${this.pt(x1, y1)} ${this.pt(x2, y2)} ${this.pt(x, y)} c`);
    this.moveTo(cx + rx, cy);
    curve(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    curve(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    curve(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    curve(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  }

  circle(cx: number, cy: number, r: number): void {
    this.ellipse(cx, cy, r, r);
  }

  paint(mode: PaintMode): void {
    this.ops.push(mode === "stroke" ? "S" : mode === "fill" ? "f" : "B");
  }

  text(x: number, y: number, text: string, size: number, bold = false, align: Align = "left"): void {
    const width = align === "left" ? 0 : textWidth(text, size, bold);
    const left = align === "right" ? x - width : align === "center" ? x - width / 2 : x;
    this.ops.push(`BT /${bold ? "F2" : "F1"} ${n(size)} Tf ${this.pt(left, y)} Td ${pdfString(text)} Tj ET`);
  }
}
