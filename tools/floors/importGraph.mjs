// Reads the relative imports of every .ts/.tsx file under a source folder into a file graph.
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, sep } from "node:path";

const specifiers = [
  /\bfrom\s*["']([^"']+)["']/g,
  /\bimport\s*["']([^"']+)["']/g,
  /\bimport\(\s*["']([^"']+)["']\s*\)/g,
  /\bvi\.mock\(\s*["']([^"']+)["']/g,
];
const tryEndings = ["", ".ts", ".tsx", "/index.ts", "/index.tsx"];

function sourceFiles(dir) {
  const files = [];
  for (const entry of readdirSync(dir)) {
    const path = join(dir, entry);
    if (statSync(path).isDirectory()) files.push(...sourceFiles(path));
    else if (/\.tsx?$/.test(entry)) files.push(path);
  }
  return files;
}

function resolveImport(fromFile, spec) {
  const bare = join(dirname(fromFile), spec.replace(/\?.*$/, ""));
  for (const ending of tryEndings) {
    const path = bare + ending;
    if (existsSync(path) && statSync(path).isFile()) return path;
  }
  return null;
}

/** Comments out of the way so an example import in a comment is not read as one. */
const withoutComments = (source) => source.replace(/\/\*[\s\S]*?\*\//g, "").replace(/(^|[^:"'`])\/\/.*$/gm, "$1");

/**
 * The file graph of `sourceDir`: each file (path relative to it, with "/") and the files it
 * imports inside it; imports that resolve nowhere are listed as `unresolved`.
 */
export function readImportGraph(sourceDir) {
  const graph = new Map();
  const unresolved = [];
  const name = (path) => relative(sourceDir, path).split(sep).join("/");
  for (const file of sourceFiles(sourceDir)) {
    const source = withoutComments(readFileSync(file, "utf8"));
    const targets = new Set();
    for (const pattern of specifiers) {
      for (const match of source.matchAll(pattern)) {
        const spec = match[1];
        if (!spec.startsWith(".")) continue;
        const target = resolveImport(file, spec);
        if (target === null) unresolved.push(`${name(file)} → ${spec}`);
        else if (!relative(sourceDir, target).startsWith("..")) targets.add(name(target));
      }
    }
    graph.set(name(file), [...targets].filter((t) => /\.tsx?$/.test(t)).sort());
  }
  return { graph, unresolved };
}
