// A venue's light tree: its reference entries (key → cell reference) and its nodes. Reads are
// confined to the venue's range; every count is bounded before it is used.
import type { VenueBytes } from "./venueBytes";
import { VENUE_LIMITS } from "./venueTypes";

export interface TreeLeaf {
  kind: "leaf";
  node: number;
  name: string;
  key: number;
}

export interface TreeBranch {
  kind: "branch";
  node: number;
  name: string;
  children: TreeNode[];
}

export type TreeNode = TreeLeaf | TreeBranch;

export interface Tree {
  // Key → cell reference; a key that repeats or names no reference maps to nothing.
  references: Map<number, number | null>;
  top: TreeNode[];
}

const REFERENCE_FLAG = 0x80000000;

class TreeReader {
  private nodes = 0;

  constructor(
    private readonly bytes: VenueBytes,
    private readonly end: number,
    public at: number,
  ) {}

  u32(): number {
    const value = this.bytes.u32(this.at, this.end);
    if (value === null) throw new NotATree();
    this.at += 4;
    return value;
  }

  expect(...values: number[]): void {
    for (const v of values) if (this.u32() !== v) throw new NotATree();
  }

  count(max: number): number {
    const n = this.u32();
    if (n > max) throw new NotATree();
    return n;
  }

  text(): string {
    const found = this.bytes.strictText(this.at, this.end);
    if (!found) throw new NotATree();
    this.at = found.end;
    return found.text;
  }

  node(depth: number): TreeNode {
    if (depth > VENUE_LIMITS.treeDepth || ++this.nodes > VENUE_LIMITS.treeNodes) throw new NotATree();
    const kind = this.u32();
    if (kind !== 0 && kind !== 1) throw new NotATree();
    this.expect(3, 2);
    const node = this.u32();
    this.expect(1);
    const name = this.text();
    if (kind === 1) {
      const key = this.u32();
      this.u32();
      return { kind: "leaf", node, name, key };
    }
    this.expect(1);
    this.text();
    const childCount = this.count(VENUE_LIMITS.branchChildren);
    const children: TreeNode[] = [];
    for (let i = 0; i < childCount; i++) children.push(this.node(depth + 1));
    this.u32();
    return { kind: "branch", node, name, children };
  }
}

class NotATree extends Error {}

export function readTree(bytes: VenueBytes, at: number, end: number): Tree | null {
  try {
    const r = new TreeReader(bytes, end, at);
    const referenceCount = r.u32();
    if (referenceCount < 1 || referenceCount > VENUE_LIMITS.treeReferences) return null;
    const references = new Map<number, number | null>();
    for (let k = 0; k < referenceCount; k++) {
      r.expect(7, 0, 0, k, 1);
      const cell = r.u32();
      r.expect(1);
      r.text();
      r.u32();
      const words = r.count(VENUE_LIMITS.referenceWords);
      r.at += words * 4;
      const key = r.u32();
      const usable = cell !== 0 && cell < REFERENCE_FLAG;
      references.set(key, references.has(key) || !usable ? null : cell);
    }
    r.u32();
    if (bytes.u16(r.at, end) !== 65535) return null;
    r.at += 2;
    r.expect(1, 0);
    r.u32();
    const topCount = r.count(VENUE_LIMITS.treeNodes);
    const top: TreeNode[] = [];
    for (let i = 0; i < topCount; i++) top.push(r.node(0));
    return { references, top };
  } catch (error) {
    if (error instanceof NotATree) return null;
    throw error;
  }
}

// Exactly one offset in the range that carries the tree's opening pattern and reads as a tree.
export function findTree(bytes: VenueBytes, start: number, end: number): Tree | null {
  const b = bytes.bytes;
  let found: Tree | null = null;
  for (let a = start + 4; a + 28 <= end; a++) {
    if (b[a] !== 7 || !bytes.reads(a, [7, 0, 0, 0, 1], end) || bytes.u32(a + 24, end) !== 1) continue;
    const tree = readTree(bytes, a - 4, end);
    if (!tree) continue;
    if (found) return null;
    found = tree;
  }
  return found;
}
