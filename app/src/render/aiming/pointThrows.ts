import * as THREE from "three";
import type { RoomBox } from "../../show/space";
import { BEAM_REACH_M, SELECTED_COLOR, type AimHost, type V3 } from "./aimHost";
import { landingSurface, type LandingSurface, type SurfaceObject } from "./landingSurface";
import { placeTag } from "./tagPlacement";
import { toolsTopBelow } from "./toolsBelow";

// Beam footprints ("throws") of heads aimed at points: where the beam lands, the outline of
// its cone on the surfaces there, the spot's size, and the floating tag that tells them.

export interface ThrowSize {
  long: number;
  short: number;
  longEnds: [V3, V3];
  shortEnds: [V3, V3];
}

export interface PointThrow {
  id: string;
  point: V3;
  landing: V3;
  normal: V3;
  distance: number;
  beamDeg: number;
  outline: V3[];
  size: ThrowSize | null;
}

export interface PointTagInfo {
  id: string;
  distance: number;
  size: ThrowSize | null;
  surface: LandingSurface | null;
}

export interface PointTagText {
  first: [string, string, string];
  surface: string | null;
  title: string;
}

const OUTLINE_RAYS = 64;
const ZOOM_FOLLOW_DEG = 0.25;
const ZOOM_DELAY_MS = 100;

const sub = (a: V3, b: V3): V3 => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const len = (a: V3): number => Math.hypot(a[0], a[1], a[2]);
const dot = (a: V3, b: V3): number => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const cross = (a: V3, b: V3): V3 => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];

// The spot's longest extent, and its extent across that on the surface.
export function throwSize(outline: readonly V3[], normal: V3): ThrowSize | null {
  if (outline.length < 3) return null;
  let best: [V3, V3] = [outline[0], outline[1]];
  let long = -1;
  for (let i = 0; i < outline.length; i++) {
    for (let j = i + 1; j < outline.length; j++) {
      const d = len(sub(outline[i], outline[j]));
      if (d > long) {
        long = d;
        best = [outline[i], outline[j]];
      }
    }
  }
  const along = sub(best[1], best[0]);
  const acrossRaw = cross(normal, along);
  const l = len(acrossRaw);
  if (l < 1e-9) return { long, short: 0, longEnds: best, shortEnds: [best[0], best[0]] };
  const across: V3 = [acrossRaw[0] / l, acrossRaw[1] / l, acrossRaw[2] / l];
  let lo = outline[0];
  let hi = outline[0];
  for (const p of outline) {
    if (dot(p, across) < dot(lo, across)) lo = p;
    if (dot(p, across) > dot(hi, across)) hi = p;
  }
  return { long, short: dot(hi, across) - dot(lo, across), longEnds: best, shortEnds: [lo, hi] };
}

export class PointThrows {
  onActiveSpot: (spot: { id: string; point: V3; normal: V3 } | null) => void = () => {};
  pointTagText: ((info: PointTagInfo) => PointTagText | null) | null = null;

  private throws: PointThrow[] = [];
  private readonly lines: THREE.LineLoop[] = [];
  private readonly material = new THREE.LineBasicMaterial({ color: SELECTED_COLOR, opacity: 0.95, transparent: true, depthTest: false, depthWrite: false, toneMapped: false });
  private readonly tag: HTMLDivElement;
  private readonly tagFirst: HTMLDivElement;
  private readonly tagSurface: HTMLDivElement;
  private surfaces: SurfaceObject[] = [];
  private focus: string | null = null;
  private active: string | null = null;
  private zoomTimer: ReturnType<typeof setTimeout> | null = null;
  private tagText: string | null = null;

  constructor(private readonly host: AimHost) {
    this.tag = document.createElement("div");
    this.tag.className = "stage-tag";
    this.tag.dataset.pointTag = "";
    Object.assign(this.tag.style, { position: "absolute", display: "none", pointerEvents: "none", zIndex: "3" });
    this.tagFirst = document.createElement("div");
    this.tagFirst.className = "stage-tag-first";
    this.tagSurface = document.createElement("div");
    this.tagSurface.className = "stage-tag-surface";
    this.tag.append(this.tagFirst, this.tagSurface);
    host.canvas.parentElement?.appendChild(this.tag);
  }

  setSurfaceObjects(objects: readonly SurfaceObject[]): void {
    this.surfaces = [...objects];
    this.updateTag();
  }

  set(list: readonly { id: string; point: V3 }[]): void {
    this.throws = list.flatMap(({ id, point }) => {
      const t = this.throwOf(id, point);
      return t ? [t] : [];
    });
    this.draw();
  }

  get shown(): readonly PointThrow[] {
    return this.throws;
  }

  // Measures the throw of one light at a point, or null when it cannot aim there.
  throwOf(id: string, point: V3): PointThrow | null {
    const light = this.host.light(id);
    const visual = light?.visual;
    if (!light || !visual?.aimAt || !visual.beamToward) return null;
    const aim = visual.aimAt(new THREE.Vector3(...point));
    if (!aim) return null;
    const origin = new THREE.Vector3();
    const dir = new THREE.Vector3();
    visual.beamToward(aim, origin, dir);
    const o: V3 = [origin.x, origin.y, origin.z];
    const d: V3 = [dir.x, dir.y, dir.z];
    const rays = this.host.rays;
    const t = rays.rayDistance(o, d, BEAM_REACH_M);
    const hit = t < BEAM_REACH_M;
    const landing: V3 = hit ? [o[0] + d[0] * t, o[1] + d[1] * t, o[2] + d[2] * t] : [...point];
    const normal: V3 = hit ? rays.surfaceNormal(o, d, t) : [0, 1, 0];
    const beamDeg = Number.isFinite(visual.beamDeg) && (visual.beamDeg ?? 0) > 0 ? visual.beamDeg! : light.profileBeamDeg;
    const outline: V3[] = [];
    const half = THREE.MathUtils.degToRad(beamDeg / 2);
    const axis = new THREE.Vector3(...sub(landing, o)).normalize();
    const side = new THREE.Vector3(0, 1, 0).cross(axis);
    if (side.lengthSq() < 1e-9) side.set(1, 0, 0);
    side.normalize();
    const ray = new THREE.Vector3();
    for (let i = 0; i < OUTLINE_RAYS; i++) {
      ray.copy(axis).applyAxisAngle(side, half).applyAxisAngle(axis, (i / OUTLINE_RAYS) * 2 * Math.PI);
      const r: V3 = [ray.x, ray.y, ray.z];
      const s = rays.rayDistance(o, r, BEAM_REACH_M);
      if (s < BEAM_REACH_M) outline.push([o[0] + r[0] * s, o[1] + r[1] * s, o[2] + r[2] * s]);
    }
    return { id, point: [...point], landing, normal, distance: len(sub(landing, o)), beamDeg, outline, size: throwSize(outline, normal) };
  }

  private draw(): void {
    while (this.lines.length < this.throws.length) {
      const line = new THREE.LineLoop(new THREE.BufferGeometry(), this.material);
      line.renderOrder = 13;
      line.frustumCulled = false;
      this.lines.push(line);
      this.host.overlay.add(line);
    }
    this.throws.forEach((t, i) => {
      const line = this.lines[i];
      line.geometry.dispose();
      line.geometry = new THREE.BufferGeometry().setFromPoints(t.outline.map((p) => new THREE.Vector3(...p)));
      line.visible = t.outline.length > 1;
    });
    for (let i = this.throws.length; i < this.lines.length; i++) this.lines[i].visible = false;
    this.updateTag();
    this.host.invalidate();
  }

  // Every frame: a light whose beam angle changed re-measures all throws 100 ms later.
  followZoom(): void {
    if (this.zoomTimer !== null) return;
    for (const t of this.throws) {
      const beam = this.host.light(t.id)?.visual.beamDeg;
      if (beam !== undefined && Number.isFinite(beam) && Math.abs(beam - t.beamDeg) > ZOOM_FOLLOW_DEG) {
        this.zoomTimer = setTimeout(() => {
          this.zoomTimer = null;
          this.set(this.throws.map(({ id, point }) => ({ id, point })));
        }, ZOOM_DELAY_MS);
        return;
      }
    }
  }

  // The spot the tag tells of (dragged or hovered), else the only throw.
  setFocus(id: string | null): void {
    if (id === this.focus) return;
    this.focus = id;
    this.updateTag();
  }

  updateTag(): void {
    const shown = this.throws.find((t) => t.id === this.focus) ?? (this.throws.length === 1 ? this.throws[0] : null);
    const activeId = shown?.id ?? null;
    if (activeId !== this.active) {
      this.active = activeId;
      this.onActiveSpot(shown ? { id: shown.id, point: [...shown.landing], normal: [...shown.normal] } : null);
    }
    const text = shown && this.pointTagText ? this.pointTagText({ id: shown.id, distance: shown.distance, size: shown.size, surface: landingSurface(shown.landing, shown.normal, this.room(), this.surfaces) }) : null;
    if (!shown || !text) {
      this.hideTag();
      return;
    }
    this.tagFirst.replaceChildren(text.first[0], Object.assign(document.createElement("strong"), { textContent: text.first[1] }), text.first[2]);
    this.tagSurface.textContent = text.surface ?? "";
    this.tagSurface.style.display = text.surface ? "" : "none";
    this.tag.title = text.title;
    this.tagText = [text.first.join(""), text.surface].filter(Boolean).join("\n");
    this.placeTag(shown);
  }

  // Places the tag beside the outline again (after the camera or the frame moved).
  placeTag(shown?: PointThrow): void {
    const t = shown ?? this.throws.find((x) => x.id === this.active);
    if (!t || this.tagText === null) return;
    const canvas = this.host.canvas;
    const rect = canvas.getBoundingClientRect();
    const points = (t.outline.length ? t.outline : [t.landing]).flatMap((p) => {
      const v = new THREE.Vector3(...p).project(this.host.camera);
      return v.z > 1 ? [] : [{ x: ((v.x + 1) / 2) * rect.width, y: ((1 - v.y) / 2) * rect.height }];
    });
    this.tag.style.display = "block";
    const bar = (selector: string) => canvas.ownerDocument.querySelector(selector)?.getBoundingClientRect() ?? null;
    const pointBar = bar(".point-bar");
    const toolsTop = toolsTopBelow(canvas, rect);
    const place = placeTag(points, { width: this.tag.offsetWidth, height: this.tag.offsetHeight }, {
      width: rect.width,
      height: rect.height,
      insets: this.host.insets(),
      topLimit: pointBar ? pointBar.bottom - rect.top + 12 : null,
      bottomLimit: toolsTop !== null ? toolsTop - 12 : null,
    });
    if (!place) {
      this.tag.style.display = "none";
      return;
    }
    this.tag.style.left = `${place.left}px`;
    this.tag.style.top = `${place.top}px`;
    this.tag.dataset.side = place.side;
  }

  private hideTag(): void {
    this.tag.style.display = "none";
    this.tagText = null;
  }

  // The tag's text when it shows, else null.
  get tagShown(): string | null {
    return this.tag.style.display === "none" ? null : this.tagText;
  }

  private room(): RoomBox | null {
    return this.host.rays.roomBounds();
  }

  dispose(): void {
    if (this.zoomTimer !== null) clearTimeout(this.zoomTimer);
    for (const line of this.lines) {
      line.removeFromParent();
      line.geometry.dispose();
    }
    this.material.dispose();
    this.tag.remove();
  }
}
