#!/usr/bin/env node
// Checks the web half's import graph against its floors (floors.mjs): no import up a floor or
// sideways between folders (tests included), no cycle between the folders inside any folder,
// no circle of files. Prints the floors and the folder graph; exit status 1 when anything is wrong.
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { floors as defaultFloors, knownExceptions as defaultExceptions } from "./floors.mjs";
import { readImportGraph } from "./importGraph.mjs";

const repoRoot = resolve(fileURLToPath(new URL("../..", import.meta.url)));
export const defaultSourceDir = join(repoRoot, "app", "src");

const topFolder = (file) => (file.includes("/") ? file.split("/")[0] : "(root)");

/** Strongly connected parts of more than one node (Tarjan), each sorted. */
function circles(nodes, next) {
  let counter = 0;
  const index = new Map();
  const low = new Map();
  const stack = [];
  const onStack = new Set();
  const found = [];
  const visit = (v) => {
    index.set(v, counter);
    low.set(v, counter++);
    stack.push(v);
    onStack.add(v);
    for (const w of next(v)) {
      if (!index.has(w)) {
        visit(w);
        low.set(v, Math.min(low.get(v), low.get(w)));
      } else if (onStack.has(w)) low.set(v, Math.min(low.get(v), index.get(w)));
    }
    if (low.get(v) !== index.get(v)) return;
    const part = [];
    let w;
    do {
      w = stack.pop();
      onStack.delete(w);
      part.push(w);
    } while (w !== v);
    if (part.length > 1) found.push(part.sort());
  };
  for (const v of nodes) if (!index.has(v)) visit(v);
  return found;
}

/** Edges between sibling subfolders, per parent folder: a file's own folder's loose files do not count. */
function siblingEdges(graph) {
  const byParent = new Map();
  for (const [from, targets] of graph) {
    for (const to of targets) {
      const a = from.split("/");
      const b = to.split("/");
      let i = 0;
      while (i < a.length - 1 && i < b.length - 1 && a[i] === b[i]) i++;
      if (i === a.length - 1 || i === b.length - 1) continue;
      const parent = a.slice(0, i).join("/") || ".";
      if (!byParent.has(parent)) byParent.set(parent, new Map());
      const edges = byParent.get(parent);
      if (!edges.has(a[i])) edges.set(a[i], new Set());
      edges.get(a[i]).add(b[i]);
    }
  }
  return byParent;
}

export function checkFloors({ sourceDir = defaultSourceDir, floors = defaultFloors, knownExceptions = defaultExceptions } = {}) {
  const { graph, unresolved } = readImportGraph(sourceDir);
  const problems = unresolved.map((line) => `import of nothing: ${line}`);
  const floorOf = new Map(floors.flatMap((folders, level) => folders.map((folder) => [folder, level])));
  const allowed = new Set(knownExceptions.map((e) => `${e.from} → ${e.to}`));
  const folderEdges = new Map();
  const files = new Map();
  for (const [from, targets] of graph) {
    const a = topFolder(from);
    files.set(a, (files.get(a) ?? 0) + 1);
    if (!floorOf.has(a)) problems.push(`on no floor: ${from} (add its folder to tools/floors/floors.mjs)`);
    for (const to of targets) {
      const b = topFolder(to);
      if (a === b) continue;
      const key = `${a} → ${b}`;
      folderEdges.set(key, (folderEdges.get(key) ?? 0) + 1);
      if (!floorOf.has(a) || !floorOf.has(b) || allowed.has(`${from} → ${to}`)) continue;
      if (floorOf.get(b) > floorOf.get(a)) problems.push(`up a floor: ${from} → ${to}`);
      else if (floorOf.get(b) === floorOf.get(a)) problems.push(`sideways on one floor: ${from} → ${to}`);
    }
  }
  // The cycle checks read the program's own imports: a test sits at the top of its folder
  // (tests import the shared test fixtures, which import what they build), and an import let
  // through is listed once, above.
  const isTest = (file) => /\.test\.tsx?$/.test(file);
  const kept = new Map([...graph].map(([from, targets]) => [from, isTest(from) ? [] : targets.filter((to) => !allowed.has(`${from} → ${to}`))]));
  for (const [parent, edges] of siblingEdges(kept)) {
    for (const part of circles([...edges.keys()], (v) => edges.get(v) ?? [])) problems.push(`folder cycle in ${parent}/: ${part.join(" ↔ ")}`);
  }
  for (const part of circles([...kept.keys()], (v) => kept.get(v) ?? [])) problems.push(`file circle: ${part.join(" ↔ ")}`);
  for (const e of knownExceptions) {
    if (!(graph.get(e.from) ?? []).includes(e.to)) problems.push(`known exception no longer needed: ${e.from} → ${e.to}`);
  }
  return { problems, floors, files, folderEdges };
}

function report({ problems, floors, files, folderEdges }) {
  const lines = ["Floors, top to bottom (a folder imports only from floors below it):"];
  for (let level = floors.length - 1; level >= 0; level--) {
    const folders = floors[level];
    const imports = folders.map((folder) => {
      const below = [...folderEdges].filter(([key]) => key.startsWith(`${folder} → `)).map(([key, n]) => `${key.split(" → ")[1]} ${n}`);
      return `${folder} (${files.get(folder) ?? 0} files)${below.length ? ` → ${below.join(", ")}` : ""}`;
    });
    lines.push(`  ${level}  ${imports.join("   |   ")}`);
  }
  lines.push(problems.length === 0 ? "No import up a floor, no folder cycle, no file circle." : `${problems.length} problem(s):`);
  for (const problem of problems) lines.push(`  ${problem}`);
  return lines.join("\n");
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const result = checkFloors({ sourceDir: process.argv[2] ? resolve(process.argv[2]) : defaultSourceDir });
  console.log(report(result));
  process.exitCode = result.problems.length === 0 ? 0 : 1;
}
