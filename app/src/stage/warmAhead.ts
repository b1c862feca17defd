// Without a GPU the driver turns a shader program into machine code in the program's first
// draw: a second or more for each of the stage's lit programs, in which the page that draws
// answers nothing. Mesa keeps that machine code in its shader cache on disk, shared by every
// process of the user. So the hidden mini window's page, a web process of its own, draws once
// what the editor's stage is likely to need next, while the editor's page goes on: first the
// active show's own stage at every rung of the quality ladder (on a first start the editor's
// stage waits for that part), then one light of every built-in kind, lit, and one object of
// every kind, in every space the guide offers, at every rung in the first. The editor's own
// first draws of those programs then find them in the cache.

import { dmxStore } from "../live/dmxStore";
import type { FixtureProfile } from "../library/profile";
import type { FixtureModel } from "../library/fixtureModel";
import type { StageQuality } from "../render/stage/stageTypes";
import { StageView } from "../render/stageView";
import type { SpaceDefinition } from "../show/space";
import type { StageShow } from "./useStageView";
import { ObjectLayer } from "../render/objects/objectLayer";
import { resolveObjects } from "../show/layout/attachments";
import { warmFixtures, warmObjects } from "./warmFixtures";

export interface WarmAheadPlan {
  model: FixtureModel;
  profiles: readonly FixtureProfile[];
  // The active show's space first, then the others.
  spaces: readonly SpaceDefinition[];
  quality: StageQuality;
  rendererName: string | null;
  // The active show's stage, warmed first; then `onFirst` is called.
  first?: StageShow | null;
  onFirst?: (ms: number) => void;
  // Lets the page breathe between steps (and the textures' worker answer).
  pause: () => Promise<void>;
}

export interface WarmAheadReport {
  programs: number;
  frames: number;
  ms: number;
}

// Every channel at full: lamps on, colours full; a strobing shutter is drawn at several
// moments, so that each light is drawn open in one of them.
const ALL_ON = new Uint8Array(512).fill(255);
const MOMENTS_MS = [0, 21, 43, 67];
// How long the space's textures (made in a worker) are waited for: their maps change programs.
const TEXTURES_WAIT_MS = 10_000;

export async function warmAhead(plan: WarmAheadPlan): Promise<WarmAheadReport> {
  const started = performance.now();
  const host = document.createElement("div");
  host.className = "warm-ahead";
  host.style.cssText = "position:fixed;left:-2000px;top:0;width:640px;height:360px;pointer-events:none";
  document.body.append(host);
  const view = new StageView(host, {
    model: plan.model,
    rendererName: plan.rendererName,
    readValues: (_fixture, mode, reuse) => plan.model.mapSlots(mode, ALL_ON, 1, reuse),
    valuesVersion: () => null,
    dmx: dmxStore,
    active: false,
  });
  let frames = 0;
  let clock = 0;
  try {
    view.passes.setStageQuality(plan.quality);
    // The furniture, structures and booths as the editor's stage draws them.
    const objects = new ObjectLayer();
    objects.resolveAttachments = resolveObjects;
    view.setObjectLayer(objects);
    const budget = view.frames.budget;
    const rungs = budget ? budget.rungs.length : 1;
    const drawAll = () => {
      // What the frame shows is queued and compiled at once (this page has nothing else to
      // answer), then drawn at each moment.
      clock += 1000;
      view.passes.compileAhead(clock);
      view.passes.warmup.programs.flush();
      for (const at of MOMENTS_MS) view.frames.step(clock + at);
      frames += MOMENTS_MS.length;
    };
    const drawEveryRung = async (levels: number) => {
      for (let level = 0; level < levels; level++) {
        if (budget) {
          budget.level = level;
          view.frames.applyRung(budget.rung);
        }
        drawAll();
        await plan.pause();
      }
    };
    if (plan.first) {
      view.setFixtures(plan.first.fixtures);
      view.setObjects(plan.first.objects ?? []);
      view.setHaze(plan.first.haze);
      view.setSpace(plan.first.space);
      await texturesMade(view, plan.pause);
      await drawEveryRung(rungs);
    }
    plan.onFirst?.(performance.now() - started);
    view.setHaze(0.6);
    view.setFixtures(warmFixtures(plan.profiles));
    view.setObjects(warmObjects());
    for (const space of plan.spaces) {
      view.setSpace(space);
      await texturesMade(view, plan.pause);
      // The chosen quality's own rung in every space; the lower rungs in the first.
      await drawEveryRung(space === plan.spaces[0] ? rungs : 1);
    }
    return { programs: view.renderer.info.programs?.length ?? 0, frames, ms: performance.now() - started };
  } finally {
    view.dispose();
    host.remove();
  }
}

async function texturesMade(view: StageView, pause: () => Promise<void>): Promise<void> {
  const until = performance.now() + TEXTURES_WAIT_MS;
  while (view.textures.waiting > 0 && performance.now() < until) await pause();
}
