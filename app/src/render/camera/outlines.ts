import * as THREE from "three";

// Boxes drawn around stage items: the selection box (which also blinks to identify a fixture)
// and the preview outlines around fixtures or objects that a pending change would touch.

export const SELECTION_COLOR = 0x15b8e8;
export const IDENTIFY_COLOR = 0xe1b75b;
export const PREVIEW_COLOR = 0x52d9bd;
export const IDENTIFY_MS = 1600;
export const IDENTIFY_SLOT_MS = 160;
const SELECTION_GROW_M = 0.04;
const PREVIEW_GROW_M = 0.06;

// Identify blink at a frame: the box shows in the even 160 ms slots of the clock until the
// identification has run for 1600 ms.
export function identifyPhase(now: number, start: number): "shown" | "hidden" | "over" {
  if (now - start >= IDENTIFY_MS) return "over";
  return Math.floor(now / IDENTIFY_SLOT_MS) % 2 === 0 ? "shown" : "hidden";
}

// The box of an item's visible body in world coordinates: its light (additive beams, halos)
// is left out, so a fixture's box is its housing.
export function bodyBox(root: THREE.Object3D, out = new THREE.Box3()): THREE.Box3 {
  out.makeEmpty();
  root.updateWorldMatrix(true, true);
  const part = new THREE.Box3();
  root.traverseVisible((object) => {
    const mesh = object as THREE.Mesh;
    if (!mesh.isMesh || !mesh.geometry) return;
    const materials = Array.isArray(mesh.material) ? mesh.material : [mesh.material];
    if (materials.every((m) => m.blending === THREE.AdditiveBlending)) return;
    if (!mesh.geometry.boundingBox) mesh.geometry.computeBoundingBox();
    part.copy(mesh.geometry.boundingBox!).applyMatrix4(mesh.matrixWorld);
    out.union(part);
  });
  return out;
}

function unitBoxEdges(): THREE.EdgesGeometry {
  const cube = new THREE.BoxGeometry(1, 1, 1);
  const edges = new THREE.EdgesGeometry(cube);
  cube.dispose();
  return edges;
}

// Finds the scene object of a fixture or object id, or null.
export type ItemLookup = (id: string) => THREE.Object3D | null;
// The box of an item drawn without a scene object of its own (pooled furniture).
export type BoxLookup = (id: string, box: THREE.Box3) => boolean;

export class Outlines {
  readonly group = new THREE.Group();
  private readonly edges = unitBoxEdges();
  private readonly selectionMaterial = new THREE.LineBasicMaterial({ color: SELECTION_COLOR, depthTest: false, depthWrite: false, transparent: true });
  private readonly previewMaterial = new THREE.LineBasicMaterial({ color: PREVIEW_COLOR, depthTest: false, depthWrite: false, transparent: true });
  private readonly selectionBox: THREE.LineSegments;
  private readonly previewBoxes: THREE.LineSegments[] = [];
  private readonly groupBoxes: THREE.LineSegments[] = [];
  private previewIds: readonly string[] = [];
  private groupIds: readonly string[] = [];
  private selectedId: string | null = null;
  private identified: { id: string; start: number | null } | null = null;
  private readonly box = new THREE.Box3();
  private readonly size = new THREE.Vector3();

  constructor(
    private readonly lookup: ItemLookup,
    private readonly boxLookup: BoxLookup = () => false,
  ) {
    this.group.name = "outlines";
    this.selectionBox = new THREE.LineSegments(this.edges, this.selectionMaterial);
    this.selectionBox.visible = false;
    this.selectionBox.renderOrder = 10;
    this.group.add(this.selectionBox);
  }

  // The normal selection's box (the editing tools choose it); null hides it.
  select(id: string | null): void {
    this.selectedId = id;
    if (!this.identified) this.applySelection();
  }

  // Blinks the box around a fixture for 1600 ms from the next frame; null ends a blink.
  identify(id: string | null): void {
    if (id === null) {
      this.endIdentify();
      return;
    }
    this.identified = { id, start: null };
  }

  get identifying(): string | null {
    return this.identified?.id ?? null;
  }

  endIdentify(): void {
    this.identified = null;
    this.applySelection();
  }

  setPreview(ids: readonly string[]): void {
    this.previewIds = [...ids];
    this.refreshPreview();
  }

  // Boxes around the other selected items.
  setGroup(ids: readonly string[]): void {
    this.groupIds = [...ids];
    this.refreshGroup();
  }

  get groupShown(): number {
    return this.groupBoxes.filter((b) => b.visible).length;
  }

  // Re-fits every box to its item (items move, appear and go).
  update(now: number): void {
    const identified = this.identified;
    if (identified) {
      if (identified.start === null) identified.start = now;
      const phase = identifyPhase(now, identified.start);
      const root = phase === "over" ? null : this.lookup(identified.id);
      if (!root) {
        this.endIdentify();
      } else {
        this.selectionMaterial.color.setHex(IDENTIFY_COLOR);
        this.selectionBox.visible = phase === "shown";
        if (phase === "shown") this.fitBox(this.selectionBox, root, SELECTION_GROW_M);
      }
    } else if (this.selectedId !== null) {
      this.applySelection();
    }
    if (this.previewIds.length) this.refreshPreview();
    if (this.groupIds.length) this.refreshGroup();
  }

  private applySelection(): void {
    this.selectionMaterial.color.setHex(SELECTION_COLOR);
    this.selectionBox.visible = this.selectedId !== null && this.fitItem(this.selectionBox, this.selectedId, SELECTION_GROW_M);
  }

  private refreshPreview(): void {
    this.fitBoxes(this.previewBoxes, this.previewIds, this.previewMaterial, PREVIEW_GROW_M);
  }

  private refreshGroup(): void {
    this.fitBoxes(this.groupBoxes, this.groupIds, this.selectionMaterial, SELECTION_GROW_M);
  }

  private fitBoxes(boxes: THREE.LineSegments[], ids: readonly string[], material: THREE.LineBasicMaterial, grow: number): void {
    let used = 0;
    for (const id of ids) {
      let box = boxes[used];
      if (!box) {
        box = new THREE.LineSegments(this.edges, material);
        box.renderOrder = 10;
        boxes.push(box);
        this.group.add(box);
      }
      if (!this.fitItem(box, id, grow)) continue;
      box.visible = true;
      used++;
    }
    for (let i = used; i < boxes.length; i++) boxes[i].visible = false;
  }

  // Fits a box to an item's scene object, or to the box the layer knows for it; false when neither.
  private fitItem(target: THREE.LineSegments, id: string, grow: number): boolean {
    const root = this.lookup(id);
    if (root) {
      this.fitBox(target, root, grow);
      return true;
    }
    if (!this.boxLookup(id, this.box)) return false;
    this.placeBox(target, this.box.expandByScalar(grow));
    return true;
  }

  // Places a unit box around an item's body (a 0.3 m cube at its origin when it has none).
  private fitBox(target: THREE.LineSegments, root: THREE.Object3D, grow: number): void {
    const box = bodyBox(root, this.box);
    if (box.isEmpty()) box.setFromCenterAndSize(root.getWorldPosition(this.size), new THREE.Vector3(0.3, 0.3, 0.3));
    if (grow > 0) box.expandByScalar(grow);
    this.placeBox(target, box);
  }

  private placeBox(target: THREE.LineSegments, box: THREE.Box3): void {
    box.getCenter(target.position);
    box.getSize(this.size);
    target.scale.set(Math.max(this.size.x, 1e-3), Math.max(this.size.y, 1e-3), Math.max(this.size.z, 1e-3));
  }

  get previewShown(): number {
    return this.previewBoxes.filter((b) => b.visible).length;
  }

  dispose(): void {
    this.group.removeFromParent();
    this.group.clear();
    this.previewBoxes.length = 0;
    this.groupBoxes.length = 0;
    this.edges.dispose();
    this.selectionMaterial.dispose();
    this.previewMaterial.dispose();
  }
}
