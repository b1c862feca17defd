// Show editing benchmark: a show of 1,000 fixtures and 300 objects. One group-drag step is a
// move of a selection (30 objects with what they carry, 250 lights on the floor and on a
// truss) through moveGroup with the editor's fixture move, the derive every edit passes
// through (trusses, attachments) and the patch checks. One inspector commit is a change of
// one object's width through the inspector's own edit, derived and checked. Goal: under 8 ms a step, so a drag keeps the frame
// rate. Pure model code: it runs in Node. Run: npm run bench:show
import { cpus, loadavg } from "node:os";
import { performance } from "node:perf_hooks";
import { FixtureLibrary } from "../src/library/library";
import { BUILT_IN_PROFILES } from "../src/library/builtin";
import { editorFixtureMover, moveGroup } from "../src/show/editing/moveGroup";
import { setObjectParam } from "../src/showPanels/inspector/inspectorEdits";
import { patchProblems } from "../src/show/layout/patchChecks";
import { deriveShow } from "../src/show/document/readShow";
import { plainShowServices } from "../src/show/showServices";
import { newShow, type ShowDocument, type ShowFixture, type ShowObject, type Vec3 } from "../src/show/showDocument";

const library = new FixtureLibrary(BUILT_IN_PROFILES);
const services = { ...plainShowServices, profile: (id: string) => library.get(id) };
const head = BUILT_IN_PROFILES.find((p) => p.category === "moving-head-spot")!;
const par = BUILT_IN_PROFILES.find((p) => p.category === "uplight")!;

function stage(): { show: ShowDocument; selection: string[]; lead: string } {
  const objects: ShowObject[] = [];
  const add = (kind: string, position: Vec3, params: Record<string, number | string> = {}, attachTo?: string): string => {
    const id = `o${objects.length}`;
    objects.push({ id, kind, ref: "generic", name: `${kind} ${objects.length}`, position, rotation: [0, 0, 0], params, ...(attachTo ? { attach: { to: attachTo, mount: "top", at: [0, 0] } } : {}) });
    return id;
  };
  const trusses = Array.from({ length: 10 }, (_, i) => add("truss", [((i % 2) - 0.5) * 9, 0, -3 + Math.floor(i / 2) * 3], { width: 8 }));
  const boxes = Array.from({ length: 60 }, (_, i) => add("box", [-10 + (i % 10) * 2, 0, 5 + Math.floor(i / 10) * 2], { w: 0.8, d: 0.8 }));
  boxes.forEach((b) => add("speaker", [0, 0, 0], { model: "generic/top-12" }, b));
  const totems = Array.from({ length: 40 }, (_, i) => add("totem", [-12 + (i % 20) * 1.2, 0, 18 + Math.floor(i / 20) * 1.2]));
  while (objects.length < 300) add("table", [-14 + (objects.length % 14) * 2, 0, 24 + Math.floor(objects.length / 14)]);

  const fixtures: ShowFixture[] = [];
  const light = (profileId: string, modeId: string, position: Vec3, extra: Partial<ShowFixture> = {}) => {
    const n = fixtures.length;
    fixtures.push({ id: `f${n}`, name: `Light ${n}`, fixtureId: profileId, modeId, universe: Math.floor(n / 40), address: 1 + (n % 40) * 12, position, rotation: [0, 0, 0], ...extra });
  };
  for (let i = 0; i < 200; i++) light(head.id, head.modes[0].id, [0, 0, 0], { attach: { to: trusses[i % 10], mount: "under", t: -3.5 + (Math.floor(i / 10) % 20) * 0.35 } });
  for (let i = 0; i < 40; i++) light(par.id, par.modes[0].id, [0, 0, 0], { attach: { to: totems[i], mount: "inside" } });
  for (let i = 0; i < 60; i++) light(par.id, par.modes[0].id, [0, 0, 0], { attach: { to: boxes[i], mount: "top", at: [0.3, 0] } });
  while (fixtures.length < 1000) light(par.id, par.modes[0].id, [-15 + (fixtures.length % 30), 0, -2 + Math.floor(fixtures.length / 30) * 0.5]);

  const show = deriveShow({ ...newShow(0), fixtures, objects }, services);
  const selection = [...boxes.slice(0, 30), ...fixtures.slice(300, 550).map((f) => f.id), ...fixtures.slice(0, 20).map((f) => f.id)];
  return { show, selection, lead: boxes[0] };
}

// Wall time, and the process's own CPU time: on a machine shared with other work the second
// shows what a step costs when it has a core to itself.
function figures(label: string, times: number[], cpu: number[]): void {
  const at = (list: number[], q: number) => [...list].sort((a, b) => a - b)[Math.min(list.length - 1, Math.floor(q * list.length))].toFixed(2);
  console.log(`${label.padEnd(18)} wall median ${at(times, 0.5)} ms · p95 ${at(times, 0.95)} ms | cpu median ${at(cpu, 0.5)} ms · p95 ${at(cpu, 0.95)} ms (${times.length} runs; goal < 8 ms)`);
}

const cpuMs = (from: NodeJS.CpuUsage): number => {
  const d = process.cpuUsage(from);
  return (d.user + d.system) / 1000;
};

const { show: start, selection, lead } = stage();
console.log(`show: ${start.fixtures.length} fixtures, ${start.objects!.length} objects; selection ${selection.length} items`);
const mover = editorFixtureMover(library);

const drag: number[] = [];
const dragCpu: number[] = [];
let show = start;
for (let step = 0; step < 300; step++) {
  const from = show.objects!.find((o) => o.id === lead)!;
  const to: Vec3 = [from.position[0] + 0.01, from.position[1], from.position[2] + (step % 2 ? 0.005 : -0.005)];
  const t0 = performance.now();
  const c0 = process.cpuUsage();
  show = deriveShow(moveGroup(show, lead, selection, to, [0, from.rotation[1] + 0.2, 0], { fixtureMover: mover }), services);
  patchProblems(library, show.fixtures);
  if (step >= 20) {
    drag.push(performance.now() - t0);
    dragCpu.push(cpuMs(c0));
  }
}
figures("group-drag step", drag, dragCpu);

const inspector: number[] = [];
const inspectorCpu: number[] = [];
for (let step = 0; step < 300; step++) {
  const t0 = performance.now();
  const c0 = process.cpuUsage();
  show = deriveShow(setObjectParam(show, lead, "w", 0.8 + (step % 10) * 0.01), services);
  patchProblems(library, show.fixtures);
  if (step >= 20) {
    inspector.push(performance.now() - t0);
    inspectorCpu.push(cpuMs(c0));
  }
}
figures("inspector commit", inspector, inspectorCpu);
console.log(`load average ${loadavg().map((v) => v.toFixed(1)).join(", ")} on ${cpus().length} cores`);
