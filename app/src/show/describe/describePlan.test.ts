import { describe, expect, it } from "vitest";
import { FixtureLibrary } from "../../library/library";
import { BUILT_IN_PROFILES } from "../../library/builtin";
import type { CompiledMode } from "../../library/compile";
import { objectBounds } from "../layout/objectGeometry";
import { defaultStage, newShow, type ShowDocument } from "../showDocument";
import { genericStage, roomOf } from "../space";
import { PROFILES, fixture } from "../testKit";
import { applyPlan, type DescribeLibrary } from "./applyPlan";
import { checkPlan } from "./checkPlan";
import { describeCandidates } from "./describeCandidates";
import { layoutSpots } from "./layoutSpots";
import type { Plan, PlanStep } from "./plan";
import { planLines } from "./planLines";

const builtIn = new FixtureLibrary(BUILT_IN_PROFILES);
// The built-in library plus a profile that fills a universe.
const FILL = { ...PROFILES.tube, id: "test/fill", model: "Fill" };
const library: DescribeLibrary = {
  get: (id) => (id === FILL.id ? FILL : builtIn.get(id)),
  mode: (id, modeId) => (id === FILL.id ? ({ footprint: 512 } as CompiledMode) : builtIn.mode(id, modeId)),
};

const UPLIGHT = "generic/uplight-rgbwa-uv";
const backWall = { shape: "row", anchor: "back-wall" } as const;
const uplights = (count: number, extra: object = {}) => ({ op: "add_lights", fixture: UPLIGHT, count, layout: backWall, ...extra });

function planOf(...steps: object[]): Plan {
  const checked = checkPlan({ summary: "Test", steps });
  if (!checked.plan) throw new Error("no plan");
  return checked.plan;
}

const added = (before: ShowDocument, after: ShowDocument) => after.fixtures.filter((f) => !before.fixtures.some((b) => b.id === f.id));

describe("checkPlan", () => {
  it("keeps only the question when a step asks", () => {
    const ask = { op: "ask", question: "Which wall?", options: ["Back", "Left"] };
    const checked = checkPlan({ steps: [uplights(2), ask, { op: "show", haze: 0.5 }, uplights(1)] });
    expect(checked.plan?.steps).toEqual([ask]);
  });

  it("drops invalid steps and those past the twelfth, and clamps counts, distances and levels", () => {
    const valid = Array.from({ length: 13 }, (_, i) => uplights(i + 1));
    const checked = checkPlan({ steps: [{ op: "add_lights" }, { op: "fly" }, ...valid] });
    expect(checked.plan!.steps).toHaveLength(12);
    expect(checked.plan!.steps.map((s) => (s as { count: number }).count)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);

    const [lights, show, move] = planOf(
      uplights(100, { layout: { shape: "row", anchor: "back-wall", distance: 45, spacing: 1.234 }, extra: 1 }),
      { op: "show", haze: 3, roomLight: -1 },
      { op: "move", target: { names: ["  Par   1 "] }, by: { x: 50, z: 0 } },
    ).steps as [PlanStep & { count: number; layout: { distance: number; spacing: number } }, PlanStep, PlanStep];
    expect(lights.count).toBe(64);
    expect(lights.layout).toEqual({ shape: "row", anchor: "back-wall", distance: 30, spacing: 1.23 });
    expect(lights).not.toHaveProperty("extra");
    expect(show).toEqual({ op: "show", haze: 1, roomLight: 0 });
    expect(move).toEqual({ op: "move", target: { names: ["Par   1"] }, by: { x: 30, z: 0 } });
  });

  it("gives no plan without steps, with the service's reason cut to 300 characters", () => {
    expect(checkPlan({ steps: [], cannot: `  ${"x".repeat(400)}` })).toEqual({ plan: null, cannot: "x".repeat(300) });
    expect(checkPlan({ cannot: "no steps list" })).toEqual({ plan: null, cannot: "" });
    expect(checkPlan({ steps: [{ op: "ask", question: "?", options: ["only one"] }] }).plan).toBeNull();
  });
});

describe("layoutSpots", () => {
  const room = roomOf(genericStage);
  it.each([
    ["left wall", { shape: "row", anchor: "left-wall" }, 2, [{ x: -6.75, z: -3, turn: 90 }, { x: -6.75, z: 7, turn: 90 }]],
    ["stage front", { shape: "row", anchor: "stage-front", span: 2 }, 2, [{ x: -1, z: -1.2, turn: 0 }, { x: 1, z: -1.2, turn: 0 }]],
    ["centre ring", { shape: "ring", anchor: "center", distance: 1 }, 2, [{ x: 0, z: 3, turn: 0 }, { x: 0, z: 1, turn: 180 }]],
  ] as const)("places along the %s", (_name, layout, n, spots) => {
    expect(layoutSpots(layout, n, room, []).spots).toEqual(spots);
  });

  it("names the missing anchor", () => {
    expect(layoutSpots({ shape: "row", anchor: "booth" }, 2, room, []).problem).toBe("no-booth");
    expect(layoutSpots({ shape: "row", anchor: { object: "Left sub" } }, 2, room, []).problem).toBe("no-object");
  });
});

describe("applyPlan", () => {
  it("puts 8 uplights in a 10 m line along the back wall, aimed at it", () => {
    const show = { ...newShow(0), fixtures: [] };
    const plan = planOf(uplights(8));
    const result = applyPlan(show, library, plan, []);
    const lights = added(show, result.show);
    expect(lights.map((f) => f.position[0])).toEqual([-5, -3.57, -2.14, -0.71, 0.71, 2.14, 3.57, 5]);
    expect(lights.every((f) => f.position[2] === -3.75 && f.position[1] === 0)).toBe(true);
    expect(lights.every((f) => f.rotation.join() === "-12.5,0,0")).toBe(true);
    // Patched one after another from channel 1 of universe 0.
    const footprint = library.mode(UPLIGHT, lights[0].modeId)!.footprint;
    expect(lights.map((f) => [f.universe, f.address])).toEqual(lights.map((_, i) => [0, 1 + i * footprint]));
    const [line] = planLines(plan, result, show, library);
    expect(line.detail).toBe("along the back wall");
    expect(line.text).toMatch(/^8 × Generic /);
    expect(line.channels).toBe(`U1 1–${8 * footprint}`);
  });

  it("stands two built-in moving heads on new totems either side of the booth", () => {
    const show = defaultStage(0);
    const booth = show.objects![0];
    const half = objectBounds(booth)!.halfW;
    const plan = planOf({ op: "add_lights", fixture: "generic/spot", count: 2, mount: "totems", layout: { shape: "pair", anchor: "booth", side: "beside" } });
    const result = applyPlan(show, library, plan, []);
    const totems = result.show.objects!.filter((o) => o.kind === "totem");
    expect(totems.map((t) => [t.position[0], t.position[2]])).toEqual([[-(half + 0.6), booth.position[2]], [half + 0.6, booth.position[2]]]);
    const heads = added(show, result.show);
    expect(heads.map((h) => h.attach?.to)).toEqual(totems.map((t) => t.id));
    expect(heads.every((h) => h.attach?.mount === "top" && h.position[1] > 1.4)).toBe(true);
    expect(planLines(plan, result, show, library)[0].detail).toBe("on totems beside the booth");
  });

  it("reports a step it cannot carry out and still applies the others", () => {
    const show = { ...newShow(0), fixtures: [] };
    const plan = planOf(
      { op: "add_lights", fixture: "generic/pixel-tube-rgb", count: 2, mount: "totems", layout: backWall },
      { op: "show", haze: 0.6 },
      uplights(2),
    );
    const result = applyPlan(show, library, plan, []);
    expect(result.problems).toEqual([{ step: 0, code: "cant-go-on-totem" }]);
    expect(result.show.haze).toBe(0.6);
    expect(added(show, result.show)).toHaveLength(2);
    expect(planLines(plan, result, show, library).map((l) => [l.kind, l.text])).toEqual([
      ["problem", "That fixture can't go on a totem"],
      ["change", "Haze 60%"],
      ["add", expect.stringMatching(/^2 × /)],
    ]);
  });

  it("tries only the given universe and says it is full", () => {
    const show = { ...newShow(0), fixtures: [fixture({ fixtureId: FILL.id, modeId: "x", universe: 5, address: 1 })] };
    const plan = planOf(uplights(2, { universe: 5 }));
    const result = applyPlan(show, library, plan, []);
    expect(result.show).toBe(show);
    expect(planLines(plan, result, show, library)[0].text).toBe("Universe 6 is full");
    // Without a universe the next ones are tried.
    const next = applyPlan(show, library, planOf(uplights(2)), []);
    expect(added(show, next.show).map((f) => f.universe)).toEqual([6, 6]);
  });

  it("removes and repatches what the target names, and says when nothing matches", () => {
    const a = fixture({ name: "Par 1", fixtureId: UPLIGHT, modeId: builtIn.get(UPLIGHT)!.modes[0].id, address: 100 });
    const b = fixture({ name: "Par 2", fixtureId: UPLIGHT, modeId: a.modeId, address: 300 });
    const show = { ...newShow(0), fixtures: [a, b] };
    const plan = planOf({ op: "repatch", target: { category: "uplight" }, start: 1 }, { op: "remove", target: { names: ["par 2"] } }, { op: "remove", target: { kind: "truss" } });
    const result = applyPlan(show, library, plan, []);
    expect(result.show.fixtures.map((f) => [f.name, f.address])).toEqual([["Par 1", 1]]);
    expect(result.problems).toEqual([{ step: 2, code: "nothing-to-remove" }]);
    expect(planLines(plan, result, show, library).map((l) => l.text)).toEqual(["Patch Par 1, Par 2 again", "Remove Par 2", "Nothing in the show matches"]);
  });
});

describe("describeCandidates", () => {
  const entries = [
    { id: "ofl/acme/q7", manufacturer: "Acme", model: "Q7" },
    { id: "ofl/lumo/beamstorm-280", manufacturer: "Lumo", model: "Beamstorm 280 Hybrid" },
    { id: "ofl/other/led-par-64", manufacturer: "Other", model: "LED Par 64 Mk2" },
  ];
  const lib = { entries: () => entries, get: (id: string) => entries.find((e) => e.id === id) };

  it.each([
    ["4 q7 on the truss", []],
    ["4 acme q7 on the truss", ["ofl/acme/q7"]],
    ["two beamstorm 280s", ["ofl/lumo/beamstorm-280"]],
    ["8 led par 64s", []],
  ])("%s", (sentence, ids) => {
    expect(describeCandidates(sentence, lib, [])).toEqual(ids);
  });

  it("leaves out what the catalogue already has", () => {
    expect(describeCandidates("4 acme q7", lib, ["ofl/acme/q7"])).toEqual([]);
  });
});
