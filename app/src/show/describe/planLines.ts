// The plan in plain words: one line per step, saying what it adds, changes or removes and
// where, or the problem that stopped it.
import type { FixtureProfile } from "../../library/profile";
import { translatable, translate } from "../../base/i18n/translate";
import { formatLength, type Units } from "../../base/units/units";
import { objectKind } from "../objectKinds";
import { presetById } from "../layout/presets";
import { spaceById, spaceName } from "../spaces/spaceCatalogue";
import type { ShowDocument } from "../showDocument";
import type { Application, PlanProblem, StepResult } from "./applyPlan";
import type { Layout, LightMount, Plan, PlanStep } from "./plan";

export type LineKind = "problem" | "add" | "change" | "remove";

export interface PlanLine {
  kind: LineKind;
  text: string;
  detail?: string;
  channels?: string;
}

const PROBLEM_TEXTS: Record<PlanProblem["code"], string> = {
  "unknown-fixture": translatable("No fixture called {0} in the library"),
  "no-object": translatable("No object called {0}"),
  "unknown-kind": translatable("No object called {0}"),
  "unknown-preset": translatable("No preset called {0}"),
  "unknown-space": translatable("No space called {0}"),
  "universe-full": translatable("Universe {0} is full"),
  "cant-hang": translatable("That fixture can't hang on the truss"),
  "cant-go-on-totem": translatable("That fixture can't go on a totem"),
  "cant-go-on-stand": translatable("That fixture can't go on a stand"),
  "no-booth": translatable("The show has no DJ booth"),
  "no-truss": translatable("The show has no truss"),
  "no-dance-floor": translatable("The show has no dance floor"),
  "nothing-to-remove": translatable("Nothing in the show matches"),
  "nothing-to-move": translatable("Nothing in the show matches"),
  "nothing-to-repatch": translatable("Nothing in the show matches"),
};

export const problemText = (p: Pick<PlanProblem, "code" | "detail">): string => translate(PROBLEM_TEXTS[p.code], { 0: p.detail ?? "" });

// Names joined, or the first three and how many more.
export function namesText(names: readonly string[]): string {
  if (names.length <= 3) return names.join(", ");
  return translate("{0} and {1} more", { 0: names.slice(0, 3).join(", "), 1: names.length - 3 });
}

const MOUNT_TEXTS: Partial<Record<LightMount, string>> = {
  totems: translatable("on totems"),
  stands: translatable("on stands"),
  truss: translatable("hung on the truss"),
  "truss-top": translatable("on top of the truss"),
};

const WALL_TEXTS: Record<string, string> = {
  "back-wall": translatable("along the back wall"),
  "left-wall": translatable("along the left wall"),
  "right-wall": translatable("along the right wall"),
  "room-walls": translatable("around the walls"),
  "stage-front": translatable("across the front of the stage"),
  center: translatable("in the middle of the space"),
};

const SIDE_TEXTS: Record<string, Record<string, string>> = {
  booth: { behind: translatable("behind the booth"), along: translatable("behind the booth"), front: translatable("in front of the booth"), around: translatable("around the booth"), beside: translatable("beside the booth") },
  truss: { beside: translatable("beside the truss"), along: translatable("along the truss") },
  "dance-floor": { beside: translatable("beside the dance floor"), front: translatable("in front of the dance floor"), along: translatable("on the dance floor"), around: translatable("around the dance floor") },
  object: { behind: translatable("behind {0}"), front: translatable("in front of {0}"), beside: translatable("beside {0}"), around: translatable("around {0}"), along: translatable("along {0}") },
};

function anchorText(layout: Layout, anchorName: string | undefined): string {
  const anchor = layout.anchor;
  if (typeof anchor === "object") {
    const texts = SIDE_TEXTS.object;
    return translate(texts[layout.side ?? "beside"] ?? texts.beside, { 0: anchorName ?? anchor.object });
  }
  if (anchor in WALL_TEXTS) return translate(WALL_TEXTS[anchor]);
  const texts = SIDE_TEXTS[anchor];
  const side = layout.side ?? (anchor === "dance-floor" ? "around" : anchor === "truss" ? "along" : "beside");
  if (anchor === "dance-floor" && layout.shape === "grid") return translate(texts.along);
  return translate(texts[side] ?? texts[anchor === "truss" ? "along" : anchor === "dance-floor" ? "around" : "beside"]);
}

// Where: the mount, then the anchor (left out when a truss mount goes on the truss anchor).
export function whereText(layout: Layout, mount: LightMount | undefined, anchorName?: string): string {
  const parts: string[] = [];
  const mountText = mount ? MOUNT_TEXTS[mount] : undefined;
  if (mountText) parts.push(translate(mountText));
  // Lights for a truss go along a truss whatever the anchor.
  if (mount !== "truss" && mount !== "truss-top") parts.push(anchorText(layout, anchorName));
  return parts.join(" ");
}

const channelsText = (result: StepResult): string | undefined =>
  result.channels && result.universe !== undefined ? `U${result.universe + 1} ${result.channels[0]}–${result.channels[1]}` : undefined;

function moveByText(by: { x: number; z: number }, units: Units): string {
  const parts: string[] = [];
  const across = by.x > 0 ? translatable("{0} right") : translatable("{0} left");
  const along = by.z > 0 ? translatable("{0} toward the audience") : translatable("{0} toward the back");
  if (by.x !== 0) parts.push(translate(across, { 0: formatLength(Math.abs(by.x), units) }));
  if (by.z !== 0) parts.push(translate(along, { 0: formatLength(Math.abs(by.z), units) }));
  return parts.join(", ");
}

function stepLine(step: PlanStep, result: StepResult, library: { get(id: string): FixtureProfile | undefined }, units: Units): PlanLine {
  switch (step.op) {
    case "add_lights": {
      const profile = library.get(step.fixture);
      const mode = profile?.modes.find((m) => m.id === result.modeId);
      const count = result.names.length;
      const model = profile ? `${profile.manufacturer} ${profile.model}` : step.fixture;
      return { kind: "add", text: `${count} × ${model}${mode ? `, ${mode.name}` : ""}`, detail: whereText(step.layout, result.mount, result.anchorName), channels: channelsText(result) };
    }
    case "add_objects": {
      const label = translate(objectKind(step.kind)?.label ?? step.kind);
      return { kind: "add", text: `${result.added.length} × ${label}`, detail: whereText(step.layout, undefined, result.anchorName) };
    }
    case "add_preset": {
      const preset = presetById(step.preset)!;
      const label = translate(preset.label);
      const text = preset.count ? `${label}: ${step.count ?? preset.count.default} ${translate(preset.count.label).toLowerCase()}` : label;
      return { kind: "add", text, detail: whereText(step.layout, undefined, result.anchorName) };
    }
    case "show": {
      const parts: string[] = [];
      if (step.space !== undefined) parts.push(translate("Space: {0}", { 0: spaceName(spaceById(step.space)) }));
      if (step.haze !== undefined) parts.push(translate("Haze {0}%", { 0: Math.round(step.haze * 100) }));
      if (step.roomLight !== undefined) parts.push(translate("Ambient {0}%", { 0: Math.round(step.roomLight * 100) }));
      return { kind: "change", text: parts.join(" · ") };
    }
    case "remove":
      return { kind: "remove", text: translate("Remove {0}", { 0: namesText(result.names) }) };
    case "move":
      return {
        kind: "change",
        text: translate("Move {0}", { 0: namesText(result.names) }),
        detail: step.to ? whereText(step.to, undefined, result.anchorName) : step.by ? moveByText(step.by, units) : undefined,
      };
    case "repatch":
      return { kind: "change", text: translate("Patch {0} again", { 0: namesText(result.names) }), channels: channelsText(result) };
    case "ask":
      return { kind: "change", text: step.question };
  }
}

const NOTHING: StepResult = { added: [], removed: [], changed: [], names: [] };

// One line per step of the plan, in order, from the plan applied with every step on.
export function planLines(plan: Plan, application: Application, _show: ShowDocument, library: { get(id: string): FixtureProfile | undefined }, units: Units = "metric"): PlanLine[] {
  return plan.steps.map((step, i) => {
    const problem = application.problems.find((p) => p.step === i);
    if (problem) return { kind: "problem", text: problemText(problem) };
    return stepLine(step, application.steps[i] ?? NOTHING, library, units);
  });
}
