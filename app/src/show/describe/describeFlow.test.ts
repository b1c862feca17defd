import { describe, expect, it } from "vitest";
import { FixtureLibrary } from "../../library/library";
import { BUILT_IN_PROFILES } from "../../library/builtin";
import type { UsageEvent } from "../../base/bridge/types";
import * as history from "../document/editHistory";
import { newShow } from "../showDocument";
import { APPLIED_COUNT_KEY, DescribeFlow, type DescribeDeps } from "./describeFlow";

const library = new FixtureLibrary(BUILT_IN_PROFILES);
const UPLIGHTS = { op: "add_lights", fixture: "generic/uplight-rgbwa-uv", count: 8, layout: { shape: "row", anchor: "back-wall" } };
const HAZE = { op: "show", haze: 0.6 };

// A flow over a real edit history, a service that answers as told and a usage sink.
function harness(answer: (request: unknown) => Promise<unknown>) {
  let state = history.load({ ...newShow(0), fixtures: [] });
  const events: UsageEvent[] = [];
  const stored = new Map<string, string>();
  const deps: DescribeDeps = {
    describePlan: answer,
    trackUsage: (event) => (events.push(event), Promise.reject(new Error("usage is down"))),
    library,
    base: () => history.savedDocument(state),
    selectedIds: () => [],
    request: async (sentence, answers) => ({ sentence, answers }),
    tryChange: (change) => (state = history.tryChange(state, change, 1)),
    apply: () => (state = history.apply(state)),
    discard: () => (state = history.discard(state)),
    trying: () => state.trial !== undefined,
    trialEdited: () => state.trial !== undefined && state.past.length > state.trial.pastLength + 1,
    units: () => "metric",
    now: () => 0,
    storage: { getItem: (k) => stored.get(k) ?? null, setItem: (k, v) => void stored.set(k, v) },
  };
  const flow = new DescribeFlow(deps);
  return { flow, events, stored, history: () => state, undo: () => (state = history.undo(state)) };
}

describe("DescribeFlow", () => {
  it("tries the plan on the stage, applies it as one undo step and counts it", async () => {
    const h = harness(async () => ({ plan: { summary: "Uplights", steps: [UPLIGHTS, HAZE] } }));
    await h.flow.submit("  8 uplights along the back wall ");
    const state = h.flow.state;
    expect(state).toMatchObject({ kind: "plan", title: "Uplights", seconds: "0.0", on: [true, true], changes: true });
    expect(h.history().trial).toBeDefined();
    expect(h.history().present.fixtures).toHaveLength(8);

    h.flow.toggle(1);
    expect(h.history().present.haze).toBe(newShow(0).haze);
    expect(h.history().present.fixtures).toHaveLength(8);

    expect(h.flow.apply()).toBe(true);
    expect(h.flow.state.kind).toBe("idle");
    expect(h.history().trial).toBeUndefined();
    expect(h.stored.get(APPLIED_COUNT_KEY)).toBe("1");
    expect(h.events).toEqual([{ event: "describe_plan", outcome: "applied", steps: 1 }]);
    h.undo();
    expect(h.history().present.fixtures).toHaveLength(0);
    expect(h.history().past).toHaveLength(0);
  });

  it("throws the trial away on discard", async () => {
    const h = harness(async () => ({ plan: { steps: [UPLIGHTS] } }));
    await h.flow.submit("uplights");
    expect(h.flow.state).toMatchObject({ kind: "plan", title: "Plan" });
    h.flow.discard();
    expect(h.history().present.fixtures).toHaveLength(0);
    expect(h.history().past).toHaveLength(0);
    expect(h.events.at(-1)).toEqual({ event: "describe_plan", outcome: "discarded", steps: 1 });
  });

  it("uses only the latest run's answer", async () => {
    const answers: ((value: unknown) => void)[] = [];
    const h = harness(() => new Promise((resolve) => answers.push(resolve)));
    const tick = () => new Promise((r) => setTimeout(r, 0));
    const first = h.flow.submit("first");
    await tick();
    const second = h.flow.submit("second");
    await tick();
    expect(answers).toHaveLength(2);
    answers[1]({ plan: { steps: [HAZE] } });
    await second;
    answers[0]({ plan: { steps: [UPLIGHTS] } });
    await first;
    expect(h.flow.state).toMatchObject({ kind: "plan", lines: [{ text: "Haze 60%" }] });
    expect(h.history().present.fixtures).toHaveLength(0);
  });

  it("asks the question and runs again with the answer", async () => {
    const requests: unknown[] = [];
    const h = harness(async (request) => {
      requests.push(request);
      return requests.length === 1 ? { plan: { steps: [{ op: "ask", question: "Which wall?", options: ["Back", "Left"] }] } } : { plan: { steps: [HAZE] } };
    });
    await h.flow.submit("uplights on the wall");
    expect(h.flow.state).toEqual({ kind: "ask", question: "Which wall?", options: ["Back", "Left"] });
    await h.flow.answer("Back");
    expect(requests[1]).toEqual({ sentence: "uplights on the wall", answers: [{ question: "Which wall?", answer: "Back" }] });
    expect(h.flow.state.kind).toBe("plan");
    expect(h.events.map((e) => (e as { outcome: string }).outcome)).toEqual(["asked"]);
  });

  it.each([
    [{ code: "quota", message: "Used up.", resets: "2027-01-05" }, "Describe limit reached", "More on 5 Jan 2027.", "failed"],
    [{ code: "quota", message: "Used up." }, "Describe limit reached", "Used up.", "failed"],
    [{ code: "offline", message: "x" }, "Couldn't reach lumvik's server", "Check the internet connection and try again.", "failed", "Describe needs the internet: lumvik's server makes the plans."],
    [{ code: "noPlan", message: "No lights named." }, "Couldn't make a plan for that", "No lights named.", "no_plan"],
    [{ code: "server", message: "x" }, "Couldn't make a plan right now", "Try again in a moment.", "failed"],
  ])("shows the error %o", async (error, title, hint, outcome, reason?: string) => {
    const h = harness(() => Promise.reject(error));
    await h.flow.submit("anything");
    expect(h.flow.state).toStrictEqual({ kind: "error", title, hint, ...(reason ? { reason } : {}) });
    expect(h.events).toEqual([{ event: "describe_plan", outcome, steps: 0 }]);
  });

  it("shows the service's reason when the plan has no usable step", async () => {
    const h = harness(async () => ({ plan: { steps: [{ op: "fly" }], cannot: "Lumvik can't fly." } }));
    await h.flow.submit("fly");
    expect(h.flow.state).toEqual({ kind: "error", title: "Couldn't make a plan for that", hint: "Lumvik can't fly." });
  });
});
