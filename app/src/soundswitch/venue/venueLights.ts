// Venues of a venue file: their names and ranges, their lights' cells and fields, and the
// lights and branches their tree gives.
import type { LightCategory } from "../../show/sceneRecords/lightCategories";
import type { VenueBytes } from "./venueBytes";
import type { TextList } from "./venueTexts";
import { findTree, type Tree, type TreeBranch, type TreeLeaf, type TreeNode } from "./venueTree";
import { VENUE_LIMITS, type FieldWhy, type ReadField, type Venue, type VenueBranch, type VenueLight, type VenueProfile } from "./venueTypes";

const REFERENCE_FLAG = 0x80000000;
const CELL_TEXT = /^Fixture [0-9]+$/;

const CATEGORIES: Readonly<Record<number, Exclude<LightCategory, "default">>> = {
  2: "wash-primary",
  3: "wash-secondary",
  4: "wash-tertiary",
  5: "mover-primary",
  6: "mover-secondary",
  7: "mover-tertiary",
  8: "spot-primary",
  9: "spot-secondary",
  10: "spot-tertiary",
  11: "multi-cell-primary",
  12: "multi-cell-secondary",
  15: "strobe",
};

type LightFields = Pick<VenueLight, "guid" | "mode" | "universe" | "address" | "invert" | "category">;

// A light as its cell texts give it: its cell count and the fields after its last cell.
interface CellLight {
  cells: number;
  fields: LightFields;
}

const ok = <T>(value: T): ReadField<T> => ({ ok: true, value });
const not = <T>(why: FieldWhy): ReadField<T> => ({ ok: false, why });
const allNot = (why: FieldWhy): LightFields => ({ guid: not(why), mode: not(why), universe: not(why), address: not(why), invert: not(why) });

export function readVenues(bytes: VenueBytes, texts: TextList, profiles: Map<string, VenueProfile>): Venue[] {
  const names: number[] = [];
  for (let i = 0; i < texts.count; i++) {
    const t = texts.at(i);
    if (t.text !== "" && bytes.u32(t.start - 24) === 4 && bytes.u32(t.start - 4) === 1 && bytes.reads(t.end, [15, 2, 1])) names.push(i);
  }
  return names.map((index, n) => {
    const start = texts.ends[index]!;
    const end = n + 1 < names.length ? texts.starts[names[n + 1]!]! : bytes.length;
    const venue: Venue = { id: bytes.guid(texts.starts[index]! - 20) ?? "", name: texts.values[index]!, lights: [], branches: [] };
    const tree = findTree(bytes, start, end);
    if (tree) {
      const { lights, references } = readCellLights(bytes, texts, start, end);
      fromTree(tree, lights, references, profiles, venue);
    }
    return venue;
  });
}

function readCellLights(bytes: VenueBytes, texts: TextList, start: number, end: number) {
  const cellTexts: number[] = [];
  for (let i = texts.firstFrom(start); i < texts.count && texts.ends[i]! <= end; i++) {
    if (CELL_TEXT.test(texts.values[i]!)) cellTexts.push(i);
  }
  const lights: CellLight[] = [];
  // Cell reference → its light and its index there; a reference seen twice maps to nothing.
  const references = new Map<number, { light: number; cell: number } | null>();
  cellTexts.forEach((index, n) => {
    const at = texts.starts[index]!;
    const k = bytes.u32(at - 24);
    if (bytes.u32(at - 28) !== 7 || k === null || k < 1 || k > VENUE_LIMITS.cellsPerLight || bytes.u32(at - 20) !== (-k >>> 0)) return;
    const light = lights.length;
    const own = cellTexts.slice(n, n + k);
    own.forEach((cellIndex, cell) => {
      const word = bytes.u32(texts.starts[cellIndex]! - 16);
      if (word === null || word < REFERENCE_FLAG) return;
      const reference = word - REFERENCE_FLAG;
      references.set(reference, references.has(reference) ? null : { light, cell });
    });
    const fields = own.length < k ? allNot("missing") : readFields(bytes, texts.ends[own[own.length - 1]!]!);
    lights.push({ cells: k, fields });
  });
  return { lights, references };
}

function readFields(bytes: VenueBytes, e: number): LightFields {
  if (e + 211 > bytes.length) return allNot("missing");
  const tilt = bytes.u8(e + 166)!;
  const pan = bytes.u8(e + 167)!;
  const guid = bytes.guid(e + 186)!;
  const mode = bytes.u32(e + 203)!;
  const channel = bytes.u32(e + 207)!;
  const category = bytes.u32(e + 215);
  const channelOk = channel < VENUE_LIMITS.channels;
  const fields: LightFields = {
    guid: guid === "" ? not("implausible") : ok(guid),
    mode: mode <= VENUE_LIMITS.modeNumber ? ok(mode) : not("implausible"),
    universe: channelOk ? ok(Math.floor(channel / 512) + 1) : not("implausible"),
    address: channelOk ? ok((channel % 512) + 1) : not("implausible"),
    invert: tilt <= 1 && pan <= 1 ? ok({ pan: pan === 1, tilt: tilt === 1 }) : not("implausible"),
  };
  const known = category === null ? undefined : CATEGORIES[category];
  if (known) fields.category = known;
  return fields;
}

interface Entry {
  leaves: TreeLeaf[];
  light: number | null;
  branch: TreeBranch | null;
}

function fromTree(
  tree: Tree,
  lights: readonly CellLight[],
  references: Map<number, { light: number; cell: number } | null>,
  profiles: Map<string, VenueProfile>,
  venue: Venue,
): void {
  const cellOf = (leaf: TreeLeaf) => {
    const reference = tree.references.get(leaf.key);
    return reference === undefined || reference === null ? null : (references.get(reference) ?? null);
  };
  const entries: Entry[] = [];
  const leavesOf = new Map<number, number>();
  const branchEntries = new Map<TreeBranch, Entry>();

  const walk = (list: readonly TreeNode[]): void => {
    for (let i = 0; i < list.length; i++) {
      const item = list[i]!;
      if (item.kind === "branch") {
        walkBranch(item);
        continue;
      }
      const cell = cellOf(item);
      if (cell) leavesOf.set(cell.light, (leavesOf.get(cell.light) ?? 0) + 1);
      const k = cell && cell.cell === 0 ? lights[cell.light]!.cells : 0;
      if (cell && k > 0 && formsLight(list, i, cell.light, k)) {
        const leaves = list.slice(i, i + k) as TreeLeaf[];
        for (const leaf of leaves.slice(1)) leavesOf.set(cell.light, leavesOf.get(cell.light)! + 1);
        entries.push({ leaves, light: cell.light, branch: null });
        i += k - 1;
      } else {
        entries.push({ leaves: [item], light: null, branch: null });
      }
    }
  };
  const formsLight = (list: readonly TreeNode[], from: number, light: number, k: number): boolean => {
    if (from + k > list.length) return false;
    for (let c = 0; c < k; c++) {
      const item = list[from + c]!;
      const cell = item.kind === "leaf" ? cellOf(item) : null;
      if (!cell || cell.light !== light || cell.cell !== c) return false;
    }
    return true;
  };
  const walkBranch = (branch: TreeBranch): void => {
    const first = entries.length;
    walk(branch.children);
    if (branch.children.length < 2 || branch.children.some((c) => c.kind === "branch")) return;
    const made = entries.slice(first);
    if (made.length === 1 && made[0]!.light !== null) {
      made[0]!.branch = branch;
      branchEntries.set(branch, made[0]!);
    } else if (made.every((e) => e.light === null)) {
      entries.splice(first, made.length, { leaves: made.flatMap((e) => e.leaves), light: null, branch });
    }
  };
  walk(tree.top);

  const aligned = (light: number) => leavesOf.get(light) === lights[light]!.cells;
  for (const entry of entries) {
    const light = entry.light === null ? null : lights[entry.light]!;
    const first = entry.leaves[0]!;
    const fields = light && aligned(entry.light!) ? light.fields : allNot("unaligned");
    const guid = light?.fields.guid;
    const profileName = guid?.ok ? profiles.get(guid.value)?.name : undefined;
    const name = entry.branch?.name ?? (entry.leaves.length === 1 ? first.name : (profileName ?? first.name));
    venue.lights.push({
      node: entry.branch?.node ?? first.node,
      name,
      cells: entry.leaves.length,
      cellIds: entry.leaves.map((leaf) => ({ node: leaf.node, cell: leaf.key })),
      ...fields,
    });
  }

  const addBranches = (list: readonly TreeNode[], parent: number | null): void => {
    for (const item of list) {
      if (item.kind !== "branch") continue;
      const entry = branchEntries.get(item);
      const standsForLight = entry !== undefined && entry.light !== null && aligned(entry.light);
      venue.branches.push({ node: item.node, parent, children: item.children.map((c) => c.node), kind: standsForLight ? "light" : "group" } satisfies VenueBranch);
      addBranches(item.children, item.node);
    }
  };
  addBranches(tree.top, null);
}
