// Run with `node --test tools/floors/`: the checker on small planted trees and on app/src.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { checkFloors } from "./check-floors.mjs";

const floors = [["base"], ["feature", "other"], ["root"]];

function tree(files) {
  const dir = mkdtempSync(join(tmpdir(), "floors-"));
  for (const [path, text] of Object.entries(files)) {
    mkdirSync(dirname(join(dir, path)), { recursive: true });
    writeFileSync(join(dir, path), text);
  }
  return dir;
}

function problemsOf(files, knownExceptions = []) {
  const dir = tree(files);
  try {
    return checkFloors({ sourceDir: dir, floors, knownExceptions }).problems;
  } finally {
    rmSync(dir, { recursive: true });
  }
}

test("a tree whose imports all go down passes", () => {
  assert.deepEqual(
    problemsOf({
      "base/units.ts": "export const m = 1;",
      "feature/a.ts": 'import { m } from "../base/units";\nexport const a = m;',
      "root/App.tsx": 'import { a } from "../feature/a";\nimport type { m } from "../base/units";',
    }),
    [],
  );
});

test("a planted import up a floor, sideways, or from a folder on no floor fails", () => {
  const problems = problemsOf({
    "base/units.ts": 'import { App } from "../root/App";\nexport const m = 1;',
    "feature/a.ts": 'export { b } from "../other/b";',
    "other/b.ts": "export const b = 2;",
    "root/App.tsx": "export const App = 0;",
    "stray/x.ts": "export const x = 0;",
  });
  assert.deepEqual(problems, [
    "up a floor: base/units.ts → root/App.tsx",
    "sideways on one floor: feature/a.ts → other/b.ts",
    "on no floor: stray/x.ts (add its folder to tools/floors/floors.mjs)",
  ]);
});

test("circles of files and cycles of folders fail, also through type imports and lazy loads", () => {
  const problems = problemsOf({
    "feature/records.ts": 'import type { Kind } from "./catalogue";\nexport type R = Kind;',
    "feature/catalogue.ts": 'import type { R } from "./records";\nexport type Kind = string;',
    "feature/one/a.ts": 'export const a = () => import("../two/b");',
    "feature/two/b.ts": 'import "../one/a";',
  });
  assert.deepEqual(problems.sort(), [
    "file circle: feature/catalogue.ts ↔ feature/records.ts",
    "file circle: feature/one/a.ts ↔ feature/two/b.ts",
    "folder cycle in feature/: one ↔ two",
  ]);
});

test("a known exception lets its one import through, and is reported once it is gone", () => {
  const files = { "base/dmx.ts": 'import { r } from "../root/r";', "root/r.ts": "export const r = 1;" };
  assert.deepEqual(problemsOf(files, [{ from: "base/dmx.ts", to: "root/r.ts", why: "test" }]), []);
  assert.deepEqual(problemsOf({ "base/dmx.ts": "", "root/r.ts": "" }, [{ from: "base/dmx.ts", to: "root/r.ts", why: "test" }]), [
    "known exception no longer needed: base/dmx.ts → root/r.ts",
  ]);
});

test("a test may import the shared test fixtures that import its own folder", () => {
  assert.deepEqual(
    problemsOf({
      "feature/build/build.ts": "export const b = 1;",
      "feature/build/build.test.ts": 'import { fixture } from "../fixtures/made";',
      "feature/fixtures/made.ts": 'import { b } from "../build/build";\nexport const fixture = b;',
    }),
    [],
  );
});

test("an import that resolves to no file fails", () => {
  assert.deepEqual(problemsOf({ "base/a.ts": 'import { x } from "./missing";' }), ["import of nothing: base/a.ts → ./missing"]);
});

test("app/src keeps its floors", () => {
  assert.deepEqual(checkFloors().problems, []);
});
