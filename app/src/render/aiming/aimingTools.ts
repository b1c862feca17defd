import * as THREE from "three";
import { BEAM_REACH_M, type AimHost, type V3 } from "./aimHost";
import type { SurfaceObject } from "./landingSurface";
import { MeasureMarks, type MeasureChip, type MeasureMark } from "./measureMarks";
import { PointGrid } from "./pointGrid";
import { PointPaths, type PointPath } from "./pointPaths";
import { PointSpots, type PointSpot, type SpotShown } from "./pointSpots";
import { PointThrows, type PointTagInfo, type PointTagText, type PointThrow } from "./pointThrows";
import { StagePins, type StagePin } from "./stagePins";

// The stage's aiming and measuring overlays in one place: point spots (dragged on any
// surface while aiming), throws with their tag, pins, the metre grid and measure marks.

export interface AimCallbacks {
  onSpotClick(id: string, toggle: boolean): void;
  onSpotDrag(points: Map<string, V3>, dragCount: number): void;
  onPin(id: string): void;
  onActiveSpot(spot: { id: string; point: V3; normal: V3 } | null): void;
  pointTagText: ((info: PointTagInfo) => PointTagText | null) | null;
}

const DRAG_START_PX = 4;

interface SpotDrag {
  spot: PointSpot;
  toggle: boolean;
  x: number;
  y: number;
  pointerId: number;
  moving: string[] | null;
  start: Map<string, V3>;
}

export class AimingTools {
  callbacks: AimCallbacks = { onSpotClick: () => {}, onSpotDrag: () => {}, onPin: () => {}, onActiveSpot: () => {}, pointTagText: null };
  private readonly spots: PointSpots;
  private readonly throws: PointThrows;
  private readonly pins: StagePins;
  private readonly grid: PointGrid;
  private readonly paths: PointPaths;
  private readonly measures: MeasureMarks;
  private spotDrag: SpotDrag | null = null;
  private dragCount = 0;

  constructor(private readonly host: AimHost) {
    this.spots = new PointSpots(host);
    this.throws = new PointThrows(host);
    this.throws.onActiveSpot = (spot) => this.callbacks.onActiveSpot(spot);
    this.throws.pointTagText = (info) => this.callbacks.pointTagText?.(info) ?? null;
    this.pins = new StagePins(host.canvas, host.camera);
    this.pins.onPin = (id) => this.callbacks.onPin(id);
    this.grid = new PointGrid(host.overlay);
    this.paths = new PointPaths(host);
    this.measures = new MeasureMarks(host.overlay, host.canvas, host.camera);
  }

  setPointSpots(spots: readonly PointSpot[]): void {
    this.spots.set(spots);
  }

  pointSpotsShown(): SpotShown[] {
    return this.spots.shownSpots();
  }

  setPointPaths(paths: readonly PointPath[]): void {
    this.paths.set(paths);
  }

  pointPathsDrawn(): { id: string; segments: number; past: number }[] {
    return this.paths.pathsDrawn();
  }

  setPointThrows(list: readonly { id: string; point: V3 }[]): void {
    // While a drag moves exactly the throws shown, the drag measures them itself.
    const moving = this.spotDrag?.moving;
    if (moving && moving.length === list.length && list.every((t) => moving.includes(t.id))) return;
    this.throws.set(list);
  }

  movePointThrows(points: ReadonlyMap<string, V3>): void {
    this.throws.set(this.throws.shown.map(({ id, point }) => ({ id, point: points.get(id) ?? point })));
  }

  throwOf(id: string, point: V3): PointThrow | null {
    return this.throws.throwOf(id, point);
  }

  pointOutlines(): { id: string; beamDeg: number }[] {
    return this.throws.shown.map((t) => ({ id: t.id, beamDeg: t.beamDeg }));
  }

  setSurfaceObjects(objects: readonly SurfaceObject[]): void {
    this.throws.setSurfaceObjects(objects);
  }

  refreshPointTag(): void {
    this.throws.updateTag();
  }

  pointTagShown(): string | null {
    return this.throws.tagShown;
  }

  setPointGrid(on: boolean): void {
    this.grid.set(on, this.host.rays.roomBounds());
    this.host.invalidate();
  }

  pointGridShown(): boolean {
    return this.grid.shown;
  }

  setPins(pins: readonly StagePin[], enabled: boolean): void {
    this.pins.set(pins, enabled);
  }

  setMeasure(marks: readonly MeasureMark[], chip: MeasureChip | null): void {
    this.measures.set(marks, chip);
    this.host.invalidate();
  }

  measureDrawn(): { labels: string[]; chip: string | null } {
    return this.measures.drawn();
  }

  // Hovering a spot points the tag at its throw; true when a spot is under the pointer.
  hoverSpot(clientX: number, clientY: number): boolean {
    if (this.spotDrag) return true;
    const id = this.spots.hit(this.host.rayAt(clientX, clientY))?.id ?? null;
    this.throws.setFocus(id);
    return id !== null;
  }

  // The camera or the frame changed: pins, chips and the tag follow their points.
  framingChanged(): void {
    this.pins.place();
    this.measures.place();
    this.throws.placeTag();
  }

  // Every frame.
  update(): void {
    this.throws.followZoom();
  }

  // ---- Dragging spots (while aiming)

  // A primary press on a spot grabs it; false leaves the press to the other gestures.
  press(e: PointerEvent): boolean {
    const spot = this.spots.hit(this.host.rayAt(e.clientX, e.clientY));
    if (!spot) return false;
    this.host.controls.enabled = false;
    try {
      this.host.canvas.setPointerCapture(e.pointerId);
    } catch {
      // A synthetic pointer cannot be captured.
    }
    this.spotDrag = { spot, toggle: e.shiftKey || e.ctrlKey || e.metaKey, x: e.clientX, y: e.clientY, pointerId: e.pointerId, moving: null, start: new Map() };
    this.host.canvas.addEventListener("pointermove", this.onMove);
    this.host.canvas.addEventListener("pointerup", this.onUp);
    this.host.canvas.addEventListener("pointercancel", this.onUp);
    this.host.canvas.style.cursor = "grabbing";
    return true;
  }

  get spotDragging(): boolean {
    return this.spotDrag !== null;
  }

  private readonly onMove = (e: PointerEvent): void => {
    const drag = this.spotDrag;
    if (!drag) return;
    if (!drag.moving) {
      if (Math.hypot(e.clientX - drag.x, e.clientY - drag.y) <= DRAG_START_PX) return;
      const selected = this.spots.list.filter((s) => s.selected && !s.mark).map((s) => s.id);
      drag.moving = drag.spot.selected || drag.toggle ? [...new Set([drag.spot.id, ...selected])] : [drag.spot.id];
      if (!drag.spot.selected) this.callbacks.onSpotClick(drag.spot.id, drag.toggle);
      for (const s of this.spots.list) if (drag.moving.includes(s.id)) drag.start.set(s.id, [...s.point]);
      this.dragCount++;
      this.host.hidePlaceMark();
      this.throws.setFocus(drag.spot.id);
    }
    const hit = this.host.surfaceUnder(e.clientX, e.clientY);
    if (!hit) return;
    const from = drag.start.get(drag.spot.id)!;
    const shift: V3 = [hit.point[0] - from[0], hit.point[1] - from[1], hit.point[2] - from[2]];
    const points = new Map<string, V3>();
    for (const id of drag.moving) {
      const start = drag.start.get(id)!;
      const moved: V3 = id === drag.spot.id ? [...hit.point] : [start[0] + shift[0], start[1] + shift[1], start[2] + shift[2]];
      points.set(id, this.onBeam(id, moved));
    }
    this.spots.movePoints(points);
    this.movePointThrows(points);
    this.callbacks.onSpotDrag(points, this.dragCount);
  };

  private readonly onUp = (e: PointerEvent): void => {
    const drag = this.spotDrag;
    if (!drag) return;
    this.spotDrag = null;
    this.host.canvas.removeEventListener("pointermove", this.onMove);
    this.host.canvas.removeEventListener("pointerup", this.onUp);
    this.host.canvas.removeEventListener("pointercancel", this.onUp);
    if (this.host.canvas.hasPointerCapture?.(drag.pointerId)) this.host.canvas.releasePointerCapture(drag.pointerId);
    this.host.controls.enabled = true;
    this.host.canvas.style.cursor = "crosshair";
    if (!drag.moving && e.type === "pointerup") this.callbacks.onSpotClick(drag.spot.id, drag.toggle);
  };

  // Where the light's beam toward a point first meets a surface within 40 m.
  private onBeam(id: string, point: V3): V3 {
    const light = this.host.light(id);
    if (!light) return point;
    const o = light.visual.root.getWorldPosition(new THREE.Vector3());
    const d = new THREE.Vector3(...point).sub(o);
    if (d.lengthSq() < 1e-12) return point;
    d.normalize();
    const t = this.host.rays.rayDistance([o.x, o.y, o.z], [d.x, d.y, d.z], BEAM_REACH_M);
    return t < BEAM_REACH_M ? [o.x + d.x * t, o.y + d.y * t, o.z + d.z * t] : point;
  }

  dispose(): void {
    this.host.canvas.removeEventListener("pointermove", this.onMove);
    this.host.canvas.removeEventListener("pointerup", this.onUp);
    this.host.canvas.removeEventListener("pointercancel", this.onUp);
    this.spots.dispose();
    this.throws.dispose();
    this.pins.dispose();
    this.grid.dispose();
    this.paths.dispose();
    this.measures.dispose();
  }
}
