// The Describe flow: a sentence goes to the service with the catalogue and the show, the
// plan that comes back is tried on the stage, and the user applies it (one undo step),
// switches steps off, answers a question or discards it. Only the latest run's answer counts.
import { translate } from "../../base/i18n/translate";
import type { Units } from "../../base/units/units";
import type { UsageEvent } from "../../base/bridge/types";
import type { ShowChange } from "../document/editHistory";
import type { ShowDocument } from "../showDocument";
import { applyPlan, type Application, type DescribeLibrary } from "./applyPlan";
import { checkPlan } from "./checkPlan";
import { describeError, noPlanError } from "./describeErrors";
import type { Plan } from "./plan";
import { planLines, type PlanLine } from "./planLines";

export const APPLIED_COUNT_KEY = "lumvik-describe-applied";

export type DescribeState =
  | { kind: "idle" }
  | { kind: "busy" }
  | { kind: "ask"; question: string; options: string[] }
  | { kind: "error"; title: string; hint: string; reason?: string }
  | { kind: "plan"; title: string; seconds: string; lines: PlanLine[]; on: boolean[]; added: string[]; changes: boolean };

// What the flow needs of the page: the service, the show's history and what to send.
export interface DescribeDeps {
  describePlan(request: unknown): Promise<unknown>;
  trackUsage(event: UsageEvent): Promise<unknown>;
  library: DescribeLibrary;
  // The base document (never a trial) and the selection when the run starts.
  base(): ShowDocument;
  selectedIds(): readonly string[];
  // The request for a sentence and the questions answered so far.
  request(sentence: string, answers: readonly { question: string; answer: string }[], base: ShowDocument): Promise<unknown>;
  tryChange(change: ShowChange): void;
  apply(): void;
  discard(): void;
  trying(): boolean;
  trialEdited(): boolean;
  units(): Units;
  now(): number;
  storage?: Pick<Storage, "getItem" | "setItem">;
}

interface Held {
  plan: Plan;
  application: Application;
  base: ShowDocument;
  selected: readonly string[];
}

export class DescribeFlow {
  state: DescribeState = { kind: "idle" };
  private listeners = new Set<() => void>();
  private run = 0;
  private sentence = "";
  private answers: { question: string; answer: string }[] = [];
  private held: Held | null = null;

  constructor(private readonly deps: DescribeDeps) {}

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private set(state: DescribeState): void {
    this.state = state;
    for (const l of this.listeners) l();
  }

  private track(outcome: string, steps: number): void {
    // Usage figures never disturb Describe.
    try {
      void this.deps.trackUsage({ event: "describe_plan", outcome, steps }).catch(() => undefined);
    } catch {
      /* nothing to do */
    }
  }

  appliedCount(): number {
    const n = Number(this.deps.storage?.getItem(APPLIED_COUNT_KEY) ?? 0);
    return Number.isFinite(n) && n > 0 ? Math.floor(n) : 0;
  }

  // A new sentence: earlier answers are forgotten.
  submit(text: string): Promise<void> {
    const sentence = text.trim();
    if (sentence === "") return Promise.resolve();
    this.sentence = sentence;
    this.answers = [];
    return this.start();
  }

  // Answers the question and asks again with the same sentence.
  answer(option: string): Promise<void> {
    if (this.state.kind !== "ask") return Promise.resolve();
    this.answers = [...this.answers, { question: this.state.question, answer: option }];
    return this.start();
  }

  private async start(): Promise<void> {
    const run = ++this.run;
    if (this.deps.trying()) this.deps.discard();
    this.held = null;
    this.set({ kind: "busy" });
    const began = this.deps.now();
    const base = this.deps.base();
    const selected = [...this.deps.selectedIds()];
    let answer: unknown;
    try {
      const request = await this.deps.request(this.sentence, this.answers, base);
      if (run !== this.run) return;
      answer = await this.deps.describePlan(request);
    } catch (error) {
      if (run !== this.run) return;
      const failure = describeError(error);
      this.track(failure.outcome, 0);
      return this.set({ kind: "error", title: failure.title, hint: failure.hint, ...(failure.reason ? { reason: failure.reason } : {}) });
    }
    if (run !== this.run) return;
    const checked = checkPlan((answer as { plan?: unknown } | null)?.plan);
    if (!checked.plan) {
      this.track("no_plan", 0);
      const failure = noPlanError(checked.cannot);
      return this.set({ kind: "error", title: failure.title, hint: failure.hint });
    }
    const plan = checked.plan;
    const application = applyPlan(base, this.deps.library, plan, selected);
    if (application.ask) {
      this.track("asked", 1);
      return this.set({ kind: "ask", question: application.ask.question, options: application.ask.options });
    }
    this.held = { plan, application, base, selected };
    this.show(application, base);
    const lines = planLines(plan, application, base, this.deps.library, this.deps.units());
    const seconds = ((this.deps.now() - began) / 1000).toFixed(1);
    this.set({ kind: "plan", title: plan.summary || translate("Plan"), seconds, lines, on: plan.steps.map(() => true), added: addedIds(application), changes: application.show !== base });
  }

  // Puts the application on the stage as a trial, or takes a trial away when it changes nothing.
  private show(application: Application, base: ShowDocument): void {
    if (application.show !== base) this.deps.tryChange(() => application.show);
    else if (this.deps.trying()) this.deps.discard();
  }

  // Switching steps is possible with more than one line, and not once the stage was edited during the trial.
  canToggle(): boolean {
    return this.state.kind === "plan" && this.state.lines.length > 1 && !this.deps.trialEdited();
  }

  toggle(step: number): void {
    const state = this.state;
    if (state.kind !== "plan" || !this.held || !this.canToggle()) return;
    const on = state.on.map((v, i) => (i === step ? !v : v));
    const { plan, base, selected } = this.held;
    const application = applyPlan(base, this.deps.library, plan, selected, on);
    this.show(application, base);
    this.set({ ...state, on, added: addedIds(application), changes: application.show !== base });
  }

  private stepsOn(): number {
    return this.state.kind === "plan" ? this.state.on.filter(Boolean).length : 0;
  }

  // Keeps the trial as one undo step; true when the box should clear and close.
  apply(): boolean {
    if (this.state.kind !== "plan" || !this.state.changes) return false;
    const steps = this.stepsOn();
    if (this.deps.trying()) this.deps.apply();
    this.deps.storage?.setItem(APPLIED_COUNT_KEY, String(this.appliedCount() + 1));
    this.track("applied", steps);
    this.reset();
    return true;
  }

  // Throws the plan, question or error away.
  discard(): void {
    if (this.state.kind === "plan") {
      this.track("discarded", this.stepsOn());
      if (this.deps.trying()) this.deps.discard();
    }
    this.reset();
  }

  // Closing overtakes a running call and throws a trial away.
  close(): void {
    if (this.state.kind === "plan" && this.deps.trying()) this.deps.discard();
    this.reset();
  }

  private reset(): void {
    this.run++;
    this.held = null;
    this.set({ kind: "idle" });
  }
}

const addedIds = (application: Application): string[] => application.steps.flatMap((s) => s?.added ?? []);
