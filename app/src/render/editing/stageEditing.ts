import * as THREE from "three";
import type { ShowObject, Vec3 } from "../../show/showDocument";
import { objectKind } from "../../show/objectKinds";
import { bodyBox } from "../camera/outlines";
import {
  noEditCallbacks,
  type DragPreview,
  type EditHost,
  type EditLight,
  type GizmoTool,
  type GroupMove,
  type StageEditCallbacks,
  type V3,
} from "./editCallbacks";
import { fixtureRotation, objectTransform, roundAngle, roundPosition, rollKindOf, wrapDeg } from "./gizmoValues";
import { SelectionGizmo, type HandleSet } from "./selectionGizmo";
import { CenterLines, PlaceMark, SnapGuides } from "./marks";
import { FrontMark, type FrontMarkState } from "./frontMark";
import { applySnap, type Axis, type SnapBox } from "./snap";
import { pickAt, rayAt, spotAt } from "./surfacePick";

// The stage's editing gestures: clicking and box-selecting items, hovering, placing on
// surfaces and truss beams, and moving and turning the selection with the gizmo (snapping to
// neighbours and carrying the rest of the selection). It reports through callbacks and never
// changes the show.

export const CLICK_TOLERANCE_PX = 4;
export const HOVER_MS = 50;
const DEG = 180 / Math.PI;

type Selected = { kind: "light"; id: string; light: EditLight } | { kind: "object"; id: string; object: ShowObject };

interface Member {
  id: string;
  root: THREE.Object3D | null;
  kind: "light" | "object";
  position: THREE.Vector3;
  quaternion: THREE.Quaternion;
  // Moves because what carries it moves, not as a selected item of its own.
  follower: boolean;
}

interface Drag {
  item: Selected;
  position: THREE.Vector3;
  quaternion: THREE.Quaternion;
  snap: { box: SnapBox; targets: SnapBox[] } | null;
  members: Member[] | null;
}

// The light hangs under or stands on a truss, and only slides along it.
export function onTruss(light: EditLight, objectOf: (id: string) => ShowObject | null): boolean {
  const to = light.fixture.attach?.to;
  return typeof to === "string" && objectOf(to)?.kind === "truss";
}

const toBox = (b: THREE.Box3): SnapBox => ({ min: [b.min.x, b.min.y, b.min.z], max: [b.max.x, b.max.y, b.max.z] });

export class StageEditing {
  callbacks: StageEditCallbacks = noEditCallbacks();
  // Where a light with a placement rule lands for a dragged position (the editor's rule; until
  // it is lent, positions are kept as dragged).
  placementSnap: ((light: EditLight, position: Vec3) => Vec3) | null = null;
  // A press on a point spot while aiming (the aiming tools take the gesture when they return true).
  spotPress: ((event: PointerEvent) => boolean) | null = null;
  // True while the aiming tools drag a spot; every pointer move while aiming goes to them too.
  spotDragging: () => boolean = () => false;
  // Returns whether a point spot lies under the pointer.
  aimPointerMove: ((event: PointerEvent) => boolean) | null = null;
  private overSpot = false;

  private wanted: { id: string | null; also: string[] } = { id: null, also: [] };
  private selected: string | null = null;
  private also: string[] = [];
  private tool: GizmoTool = "translate";
  private handlesOn = true;
  private placing: string | null = null;
  private hoverWanted = false;
  private hovered: string | null = null;
  private hoverAt = 0;
  private hoverTimer: ReturnType<typeof setTimeout> | null = null;
  private lastPointer: { x: number; y: number } | null = null;
  private down: { x: number; y: number; onGizmo: boolean; toggle: boolean } | null = null;
  private rightDown: { x: number; y: number } | null = null;
  private box: { x: number; y: number; pointerId: number; toggle: boolean } | null = null;
  private drag: Drag | null = null;
  private alt = false;
  private readonly gizmo: SelectionGizmo;
  private readonly overlay = new THREE.Group();

  /** What the editing draws into the scene: marks, guides and the gizmo's handles. */
  get marks(): THREE.Object3D[] {
    return [this.overlay, this.gizmo.root];
  }
  private readonly placeMark: PlaceMark;
  private readonly guides: SnapGuides;
  private readonly centerLines: CenterLines;
  private readonly frontMark: FrontMark;
  private readonly marquee: HTMLDivElement;

  constructor(readonly host: EditHost) {
    this.overlay.name = "editing";
    host.scene.add(this.overlay);
    this.placeMark = new PlaceMark(this.overlay);
    this.guides = new SnapGuides(this.overlay);
    this.centerLines = new CenterLines(this.overlay);
    this.frontMark = new FrontMark(this.overlay);
    this.gizmo = new SelectionGizmo(host.camera, host.canvas, host.scene);
    const gizmo = this.gizmo;
    gizmo.listen("dragging-changed", (e) => {
      host.controls.enabled = !(e as { value: boolean }).value;
    });
    gizmo.listen("mouseDown", () => this.beginDrag());
    gizmo.listen("objectChange", () => this.dragStep());
    gizmo.listen("mouseUp", () => this.endDrag());
    gizmo.listen("change", () => host.invalidate());
    gizmo.onControlsMade = () => this.listenToCanvas(true);

    this.marquee = document.createElement("div");
    this.marquee.className = "stage-marquee";
    Object.assign(this.marquee.style, {
      position: "absolute", display: "none", pointerEvents: "none", border: "1px solid #15b8e8", background: "rgba(21, 184, 232, 0.12)", zIndex: "2",
    });
    host.canvas.parentElement?.appendChild(this.marquee);

    this.listenToCanvas(true);
    window.addEventListener("keydown", this.onKey);
    window.addEventListener("keyup", this.onKey);
  }

  // After the gizmo's own listeners, so a press knows whether it landed on a handle: listened
  // to again once the gizmo's controls are made (a listener added again goes last).
  private listenToCanvas(on: boolean): void {
    const canvas = this.host.canvas;
    const listeners: [string, (e: never) => void][] = [
      ["pointerdown", this.onPointerDown],
      ["pointermove", this.onPointerMove],
      ["pointerup", this.onPointerUp],
      ["pointercancel", this.onPointerCancel],
      ["pointerleave", this.onPointerLeave],
      ["contextmenu", this.onContextMenuEvent],
    ];
    for (const [type, listener] of listeners) {
      canvas.removeEventListener(type, listener as EventListener);
      if (on) canvas.addEventListener(type, listener as EventListener);
    }
  }

  // ---- Settings from the editor

  setSelected(id: string | null, also: readonly string[] = []): void {
    this.wanted = { id, also: [...also] };
    this.refresh();
  }

  // The show changed: the selection keeps the ids the stage knows, the gizmo moves to them.
  refresh(): void {
    if (this.drag) return;
    const known = (x: string) => this.host.light(x) !== null || this.host.objects()?.objectOf(x) != null;
    const { id, also } = this.wanted;
    this.selected = id !== null && known(id) ? id : null;
    this.also = [...new Set(also)].filter((x) => x !== this.selected && known(x));
    this.applySelection();
  }

  get selection(): { id: string | null; also: string[] } {
    return { id: this.selected, also: [...this.also] };
  }

  setPlacing(mode: string | null): void {
    this.placing = mode;
    this.gizmo.setEnabled(mode === null);
    if (mode === null) {
      this.placeMark.hide();
    } else {
      const t = this.host.orbitTarget();
      this.placeMark.show([t.x, 0, t.z], [0, 1, 0]);
      this.cancelHover();
    }
    this.applySelection();
    this.updateCursor(null);
    this.host.invalidate();
  }

  setTool(tool: GizmoTool): void {
    this.tool = tool;
    this.gizmo.setTool(tool);
    this.applySelection();
  }

  setHandles(on: boolean): void {
    this.handlesOn = on;
    this.applySelection();
  }

  setSnap(step: number, angleDeg: number): void {
    this.gizmo.setSnap(step, angleDeg);
  }

  setCenterLines(on: boolean): void {
    const room = this.host.rays.roomBounds();
    if (on && room) this.centerLines.fit(Number.isFinite(room.halfWidth) ? room.halfWidth : 20, room.backZ, Number.isFinite(room.frontZ) ? room.frontZ : 20);
    this.centerLines.visible = on;
    this.host.invalidate();
  }

  get centerLinesShown(): boolean {
    return this.centerLines.visible;
  }

  setHoverWanted(on: boolean): void {
    this.hoverWanted = on;
    if (!on) this.cancelHover();
  }

  // ---- Read-outs

  pickAt(event: { clientX: number; clientY: number }): string | null {
    return pickAt(this.host, event.clientX, event.clientY);
  }

  frontMarkState(): FrontMarkState {
    return this.frontMark.state();
  }

  objectIdByName(name: string): string | null {
    return this.host.objects()?.idByName(name) ?? null;
  }

  // Which gizmo handles show now (null without a gizmo).
  gizmoHandles(): { x: boolean; y: boolean; z: boolean } | null {
    return this.gizmo.shownHandles();
  }

  gizmoHandlePoint(name: string): { x: number; y: number } | null {
    return this.gizmo.handlePoint(name, this.host.canvas.getBoundingClientRect());
  }

  // The gizmo handle under the pointer or being dragged ("X", "Y", "Z", "XZ"), or null.
  get gizmoAxis(): string | null {
    return this.gizmo.axis;
  }

  get guidesShown(): number {
    return this.guides.shown;
  }

  get placeMarkAt(): V3 | null {
    const m = this.placeMark.mesh;
    return m.visible ? [m.position.x, m.position.y, m.position.z] : null;
  }

  // ---- Every frame: the front mark follows its fixture.

  update(): void {
    const item = this.item(this.selected);
    const show = this.tool === "rotate" && item?.kind === "light" && !item.light.fixture.hidden;
    this.frontMark.follow(show && item?.kind === "light" ? item.light : null);
  }

  // ---- Selection

  private item(id: string | null): Selected | null {
    if (id === null) return null;
    const light = this.host.light(id);
    if (light) return { kind: "light", id, light };
    const object = this.host.objects()?.objectOf(id) ?? null;
    return object ? { kind: "object", id, object } : null;
  }

  private applySelection(): void {
    this.host.showSelection(this.selected, this.also);
    const item = this.item(this.selected);
    if (this.drag) return;
    this.gizmo.attach(item && this.handlesOn && this.placing === null ? this.poseOf(item) : null, item ? this.handlesOf(item) : null);
    this.update();
    this.host.invalidate();
  }

  private poseOf(item: Selected): { position: THREE.Vector3; quaternion: THREE.Quaternion } {
    if (item.kind === "light") {
      const root = item.light.visual.root;
      root.updateWorldMatrix(true, false);
      return { position: root.getWorldPosition(new THREE.Vector3()), quaternion: root.getWorldQuaternion(new THREE.Quaternion()) };
    }
    const o = item.object;
    const turn = (Number.isFinite(o.rotation?.[1]) ? o.rotation[1] : 0) / DEG;
    return {
      position: new THREE.Vector3(o.position[0] || 0, Math.max(0, o.position[1] || 0), o.position[2] || 0),
      quaternion: new THREE.Quaternion().setFromAxisAngle(new THREE.Vector3(0, 1, 0), turn),
    };
  }

  private handlesOf(item: Selected): HandleSet | null {
    const translate = this.tool === "translate";
    if (item.kind === "light") {
      const f = item.light.fixture;
      if (f.locked || f.hidden) return null;
      if (translate) {
        const truss = onTruss(item.light, (id) => this.host.objects()?.objectOf(id) ?? null);
        return { x: true, y: false, z: !truss, local: truss };
      }
      const kind = rollKindOf(item.light.category);
      const tilts = kind !== "other" && f.attach?.mount !== "inside";
      return { x: tilts, y: true, z: false, local: true };
    }
    const o = item.object;
    if (o.locked || o.hidden) return null;
    const liftable = objectKind(o.kind)?.liftable === true;
    return translate ? { x: true, y: liftable, z: true, local: false } : { x: false, y: true, z: false, local: true };
  }

  // ---- Pointer gestures

  private readonly onKey = (e: KeyboardEvent): void => {
    this.alt = e.altKey;
  };

  private readonly onPointerDown = (e: PointerEvent): void => {
    this.alt = e.altKey;
    this.host.endReveal();
    if (e.button === 2) {
      this.rightDown = { x: e.clientX, y: e.clientY };
      return;
    }
    if (e.button !== 0) return;
    this.cancelHover();
    if (this.placing !== null && this.spotPress?.(e)) return;
    const toggle = e.shiftKey || e.ctrlKey || e.metaKey;
    const onGizmo = this.gizmo.attached && (this.gizmo.axis !== null || this.gizmo.dragging);
    this.down = { x: e.clientX, y: e.clientY, onGizmo, toggle };
    if (toggle && this.callbacks.onBoxSelect && this.placing === null && !onGizmo && !this.drag) {
      this.box = { x: e.clientX, y: e.clientY, pointerId: e.pointerId, toggle };
      this.host.controls.enabled = false;
      try {
        this.host.canvas.setPointerCapture(e.pointerId);
      } catch {
        // A synthetic pointer cannot be captured; the box still follows it.
      }
    }
  };

  private readonly onPointerMove = (e: PointerEvent): void => {
    this.alt = e.altKey;
    this.lastPointer = { x: e.clientX, y: e.clientY };
    if (this.box) {
      this.drawMarquee(e.clientX, e.clientY);
      return;
    }
    if (this.spotDragging()) return;
    this.overSpot = this.placing === "aim" && (this.aimPointerMove?.(e) ?? false);
    if (this.placing !== null && !this.drag) {
      const hit = spotAt(this.host, rayAt(this.host, e.clientX, e.clientY), this.placing === "aim");
      if (hit) this.placeMark.show(hit.point, hit.normal);
      this.host.invalidate();
    }
    this.updateCursor(e);
    if (this.hoverWanted && e.buttons === 0) this.scheduleHover();
  };

  private readonly onPointerUp = (e: PointerEvent): void => {
    if (e.button === 2) {
      const right = this.rightDown;
      this.rightDown = null;
      if (right && this.callbacks.onContextMenu && this.placing === null && !this.drag && this.within(right, e)) {
        const id = this.pickAt(e);
        if (id !== null) this.callbacks.onContextMenu(id);
      }
      return;
    }
    if (e.button !== 0) return;
    const down = this.down;
    this.down = null;
    const box = this.box;
    if (box) {
      this.endBox();
      if (!this.within(box, e)) {
        this.callbacks.onBoxSelect?.(this.idsInBox(box.x, box.y, e.clientX, e.clientY));
        return;
      }
    }
    if (!down || down.onGizmo || this.drag || !this.within(down, e)) return;
    this.click(e, down.toggle);
  };

  private readonly onPointerCancel = (): void => {
    if (this.box) this.endBox();
    this.down = null;
  };

  private readonly onPointerLeave = (): void => {
    this.gizmo.clearHover();
    this.cancelHover();
    this.lastPointer = null;
  };

  private readonly onContextMenuEvent = (e: Event): void => {
    if (this.callbacks.onContextMenu) e.preventDefault();
  };

  private within(a: { x: number; y: number }, e: { clientX: number; clientY: number }): boolean {
    return Math.hypot(e.clientX - a.x, e.clientY - a.y) <= CLICK_TOLERANCE_PX;
  }

  private click(e: PointerEvent, toggle: boolean): void {
    if (this.placing !== null) {
      const aim = this.placing === "aim";
      const hit = spotAt(this.host, rayAt(this.host, e.clientX, e.clientY), aim);
      if (!hit) return;
      if (aim) this.callbacks.onPointAt(hit.point, hit.normal);
      else this.callbacks.onPlace(hit.point[0], hit.point[2], hit.objectId, hit.point[1]);
      return;
    }
    const id = this.pickAt(e);
    if (toggle && id !== null) this.callbacks.onToggleSelect(id);
    else if (!toggle && (id !== null || this.selected !== null)) this.callbacks.onSelect(id);
  }

  private updateCursor(e: PointerEvent | null): void {
    const style = this.host.canvas.style;
    if (this.gizmo.dragging) style.cursor = "grabbing";
    else if (e && (this.overSpot || (this.placing === null && this.gizmo.axis !== null))) style.cursor = "grab";
    else if (this.placing !== null) style.cursor = "crosshair";
    else style.cursor = "";
  }

  // ---- Box selection

  private drawMarquee(x: number, y: number): void {
    const box = this.box!;
    const show = Math.hypot(x - box.x, y - box.y) > CLICK_TOLERANCE_PX;
    const parent = this.host.canvas.parentElement?.getBoundingClientRect();
    const s = this.marquee.style;
    s.display = show ? "block" : "none";
    if (!show || !parent) return;
    s.left = `${Math.min(x, box.x) - parent.left}px`;
    s.top = `${Math.min(y, box.y) - parent.top}px`;
    s.width = `${Math.abs(x - box.x)}px`;
    s.height = `${Math.abs(y - box.y)}px`;
  }

  private endBox(): void {
    const box = this.box;
    this.box = null;
    this.marquee.style.display = "none";
    this.host.controls.enabled = true;
    if (box && this.host.canvas.hasPointerCapture?.(box.pointerId)) this.host.canvas.releasePointerCapture(box.pointerId);
  }

  // Visible fixtures, then visible objects, whose whole box lies inside the page rectangle.
  idsInBox(x0: number, y0: number, x1: number, y1: number): string[] {
    const rect = this.host.canvas.getBoundingClientRect();
    const [left, right] = [Math.min(x0, x1), Math.max(x0, x1)];
    const [top, bottom] = [Math.min(y0, y1), Math.max(y0, y1)];
    const camera = this.host.camera;
    camera.updateMatrixWorld();
    const inView = new THREE.Vector3();
    const inside = (b: THREE.Box3): boolean => {
      if (b.isEmpty()) return false;
      for (let i = 0; i < 8; i++) {
        const c = new THREE.Vector3(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z);
        if (inView.copy(c).applyMatrix4(camera.matrixWorldInverse).z >= 0) return false;
        c.project(camera);
        const px = rect.left + ((c.x + 1) / 2) * rect.width;
        const py = rect.top + ((1 - c.y) / 2) * rect.height;
        if (px < left || px > right || py < top || py > bottom) return false;
      }
      return true;
    };
    const ids: string[] = [];
    for (const light of this.host.lights()) if (!light.fixture.hidden && inside(bodyBox(light.visual.root))) ids.push(light.fixture.id);
    const layer = this.host.objects();
    const b = new THREE.Box3();
    for (const o of layer?.shown ?? []) if (!o.hidden && layer!.boxOf(o.id, b) && inside(b)) ids.push(o.id);
    return ids;
  }

  // ---- Hover

  private scheduleHover(): void {
    if (this.hoverTimer !== null) return;
    const wait = Math.max(0, this.hoverAt + HOVER_MS - performance.now());
    this.hoverTimer = setTimeout(() => {
      this.hoverTimer = null;
      this.hover();
    }, wait);
  }

  private hover(): void {
    const p = this.lastPointer;
    if (!p || !this.hoverWanted || this.drag || this.box || this.down || this.placing !== null || this.host.orbiting()) return;
    this.hoverAt = performance.now();
    const id = pickAt(this.host, p.x, p.y);
    if (id === this.hovered) return;
    this.hovered = id;
    this.callbacks.onHover(id);
  }

  cancelHover(): void {
    if (this.hoverTimer !== null) clearTimeout(this.hoverTimer);
    this.hoverTimer = null;
    if (this.hovered !== null) {
      this.hovered = null;
      this.callbacks.onHover(null);
    }
  }

  // ---- Dragging with the gizmo

  private beginDrag(): void {
    const item = this.item(this.selected);
    if (!item) return;
    this.cancelHover();
    this.host.controls.enabled = false;
    const proxy = this.gizmo.proxy;
    const drag: Drag = { item, position: proxy.position.clone(), quaternion: proxy.quaternion.clone(), snap: null, members: null };
    if (this.tool === "translate") drag.snap = this.beginSnap(item);
    drag.members = this.beginGroup(item);
    this.drag = drag;
  }

  private boxOfItem(id: string, out: THREE.Box3): boolean {
    const light = this.host.light(id);
    if (light) {
      bodyBox(light.visual.root, out);
      return !out.isEmpty();
    }
    return this.host.objects()?.boxOf(id, out) ?? false;
  }

  private beginSnap(item: Selected): Drag["snap"] {
    const b = new THREE.Box3();
    if (!this.boxOfItem(item.id, b)) return null;
    const own = toBox(b);
    const targets: SnapBox[] = [];
    const moving = new Set([item.id, ...this.also]);
    for (const light of this.host.lights()) {
      if (light.fixture.hidden || moving.has(light.fixture.id)) continue;
      if (this.boxOfItem(light.fixture.id, b)) targets.push(toBox(b));
    }
    const layer = this.host.objects();
    for (const o of layer?.shown ?? []) if (!o.hidden && !moving.has(o.id) && layer!.boxOf(o.id, b)) targets.push(toBox(b));
    return { box: own, targets };
  }

  // The rest of the selection and what hangs from the moved objects; none when the dragged
  // item hangs, through selected objects, from a locked, hidden or missing carrier.
  private beginGroup(item: Selected): Member[] | null {
    const layer = this.host.objects();
    const objectOf = (id: string) => layer?.objectOf(id) ?? null;
    const selected = new Set([item.id, ...this.also]);
    for (let to = (item.kind === "light" ? item.light.fixture.attach?.to : item.object.attach?.to) ?? null, seen = 0; to && selected.has(to) && seen < 64; seen++) {
      const carrier = objectOf(to);
      if (!carrier || carrier.locked || carrier.hidden) return null;
      to = carrier.attach?.to ?? null;
    }
    const carriedBy = (to: string | undefined, set: ReadonlySet<string>): boolean => {
      const seen = new Set<string>();
      for (let id = to; id && !seen.has(id); id = objectOf(id)?.attach?.to) {
        if (set.has(id)) return true;
        seen.add(id);
      }
      return false;
    };
    const members: Member[] = [];
    const add = (id: string, kind: Member["kind"], root: THREE.Object3D | null, follower: boolean, object?: ShowObject) => {
      const position = root ? root.position.clone() : new THREE.Vector3(...(object?.position ?? [0, 0, 0]));
      const quaternion = root ? root.quaternion.clone() : new THREE.Quaternion();
      members.push({ id, kind, root, position, quaternion, follower });
    };
    for (const id of this.also) {
      const other = this.item(id);
      if (!other) continue;
      if (other.kind === "light") {
        const f = other.light.fixture;
        if (f.locked || f.hidden || carriedBy(f.attach?.to, selected)) continue;
        add(id, "light", other.light.visual.root, false);
      } else {
        const o = other.object;
        if (o.locked || o.hidden || carriedBy(o.attach?.to, selected)) continue;
        add(id, "object", layer?.objectRoot(id) ?? null, false, o);
      }
    }
    // What the moved objects carry follows them.
    const movedObjects = new Set([...(item.kind === "object" ? [item.id] : []), ...members.filter((m) => m.kind === "object").map((m) => m.id)]);
    if (movedObjects.size) {
      const taken = new Set([item.id, ...members.map((m) => m.id)]);
      for (const light of this.host.lights()) {
        const f = light.fixture;
        if (!taken.has(f.id) && !f.hidden && carriedBy(f.attach?.to, movedObjects)) add(f.id, "light", light.visual.root, true);
      }
      for (const o of layer?.shown ?? []) if (!taken.has(o.id) && !o.hidden && carriedBy(o.attach?.to, movedObjects)) add(o.id, "object", layer!.objectRoot(o.id), true, o);
    }
    return members.length ? members : null;
  }

  private dragStep(): void {
    const drag = this.drag;
    if (!drag) return;
    const proxy = this.gizmo.proxy;
    if (drag.snap && !this.alt) {
      const moved = proxy.position.clone().sub(drag.position);
      const box: SnapBox = {
        min: [drag.snap.box.min[0] + moved.x, drag.snap.box.min[1] + moved.y, drag.snap.box.min[2] + moved.z],
        max: [drag.snap.box.max[0] + moved.x, drag.snap.box.max[1] + moved.y, drag.snap.box.max[2] + moved.z],
      };
      const axis = this.gizmo.axis ?? "";
      const axes = ([0, 1, 2] as Axis[]).filter((a) => axis.includes("XYZ"[a]) && this.worldAxisMoves(a));
      const result = applySnap(box, axes, drag.snap.targets);
      proxy.position.add(new THREE.Vector3(...result.shift));
      this.guides.set(result.guides);
    } else {
      this.guides.set([]);
    }
    proxy.updateMatrixWorld(true);
    this.moveItem(drag.item, proxy.position, proxy.quaternion);
    const group = this.moveGroup(drag);
    this.host.showSelection(this.selected, this.also);
    this.host.invalidate();
    const values = this.reported(drag.item);
    this.callbacks.onDragPreview?.({ id: drag.item.id, ...values, group } satisfies DragPreview);
  }

  // Snapping works on world axes: a local slide along a turned truss does not snap.
  private worldAxisMoves(axis: Axis): boolean {
    return this.gizmo.inWorldSpace || this.gizmo.proxy.quaternion.angleTo(new THREE.Quaternion()) < 1e-6 || axis === 1;
  }

  private moveItem(item: Selected, position: THREE.Vector3, quaternion: THREE.Quaternion): void {
    if (item.kind === "light") {
      const root = item.light.visual.root;
      root.position.copy(position);
      root.quaternion.copy(quaternion);
      root.updateMatrixWorld(true);
      return;
    }
    const turn = new THREE.Euler().setFromQuaternion(quaternion, "YXZ").y * DEG;
    this.host.objects()?.preview(item.id, [position.x, Math.max(0, position.y), position.z], turn);
  }

  private moveGroup(drag: Drag): GroupMove | null {
    const members = drag.members;
    if (!members) return null;
    const proxy = this.gizmo.proxy;
    const turn = proxy.quaternion.clone().multiply(drag.quaternion.clone().invert());
    const lift = drag.item.kind === "object";
    for (const m of members) {
      if (!m.root) continue;
      const offset = m.position.clone().sub(drag.position).applyQuaternion(turn);
      m.root.position.copy(proxy.position).add(offset);
      if (m.kind === "object" && !lift) m.root.position.y = m.position.y;
      if (m.kind === "object") m.root.position.y = Math.max(0, m.root.position.y);
      m.root.quaternion.copy(turn).multiply(m.quaternion);
      m.root.updateMatrixWorld(true);
    }
    const shift = roundPosition(proxy.position.clone().sub(drag.position));
    const turnDeg = roundAngle(wrapDeg(new THREE.Euler().setFromQuaternion(turn, "YXZ").y * DEG));
    return { ids: members.filter((m) => !m.follower).map((m) => m.id), pivot: roundPosition(drag.position), shift, turnDeg };
  }

  private endDrag(): void {
    const drag = this.drag;
    if (!drag) return;
    this.guides.set([]);
    this.host.controls.enabled = true;
    const values = this.reported(drag.item);
    const group = this.moveGroup(drag);
    this.drag = null;
    this.callbacks.onTransform(drag.item.id, values.position, values.rotation, group);
    this.callbacks.onDragPreview?.(null);
    // A drag that changed nothing snaps back: redraw from the show as it stands.
    if (this.unchanged(drag.item, values)) {
      if (drag.item.kind === "object") {
        const layer = this.host.objects();
        layer?.setObjects(layer.shown);
      } else {
        this.restoreLight(drag.item.light);
      }
      for (const m of drag.members ?? []) {
        if (!m.root) continue;
        m.root.position.copy(m.position);
        m.root.quaternion.copy(m.quaternion);
        m.root.updateMatrixWorld(true);
      }
      this.applySelection();
    }
    this.host.invalidate();
  }

  private restoreLight(light: EditLight): void {
    const f = light.fixture;
    const root = light.visual.root;
    root.position.set(...f.position);
    root.rotation.set(f.rotation[0] / DEG, f.rotation[1] / DEG, f.rotation[2] / DEG, "YXZ");
    root.updateMatrixWorld(true);
  }

  private unchanged(item: Selected, values: { position: Vec3; rotation: Vec3 }): boolean {
    const current = item.kind === "light" ? item.light.fixture : item.object;
    const same = (a: readonly number[], b: readonly number[]) => a.every((v, i) => Math.abs(v - (b[i] ?? 0)) < 1e-6);
    return same(values.position, current.position) && same(values.rotation, current.rotation);
  }

  // The values a drag reports now (`gizmoTransform`).
  private reported(item: Selected): { position: Vec3; rotation: Vec3 } {
    const proxy = this.gizmo.proxy;
    if (item.kind === "object") return objectTransform(proxy.position, new THREE.Euler().setFromQuaternion(proxy.quaternion, "YXZ").y);
    const f = item.light.fixture;
    let position = roundPosition(proxy.position);
    if (f.placement && !f.attach && this.placementSnap) position = this.placementSnap(item.light, position);
    return { position, rotation: fixtureRotation(proxy.quaternion, rollKindOf(item.light.category), f.rotation[1] ?? 0) };
  }

  get dragging(): boolean {
    return this.drag !== null;
  }

  hidePlaceMark(): void {
    this.placeMark.hide();
  }

  // The surface under a page point as aiming sees it.
  surfaceUnder(clientX: number, clientY: number): { point: V3; normal: V3 } | null {
    return spotAt(this.host, rayAt(this.host, clientX, clientY), true);
  }

  dispose(): void {
    this.listenToCanvas(false);
    window.removeEventListener("keydown", this.onKey);
    window.removeEventListener("keyup", this.onKey);
    if (this.hoverTimer !== null) clearTimeout(this.hoverTimer);
    this.marquee.remove();
    this.gizmo.dispose();
    this.placeMark.dispose();
    this.guides.dispose();
    this.centerLines.dispose();
    this.frontMark.dispose();
    this.overlay.removeFromParent();
  }
}
