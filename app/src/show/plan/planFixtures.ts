// Shows for the floor plan's tests and benchmark: fixtures spread over a stage with a booth.
import { defaultStage, type ShowFixture, type ShowObject } from "../showDocument";
import { genericStage } from "../space";
import { PROFILES, testLibrary } from "../testKit";
import type { PlanPdfInput } from "./planPdf";
import { A4 } from "./paper";

export const planLibrary = testLibrary();

/** n fixtures in rows across the stage, patched one after another. */
export function planFixtures(n: number, name: (i: number) => string = (i) => `Light ${i + 1}`): ShowFixture[] {
  const kinds = [PROFILES.uplight.id, PROFILES.head.id, PROFILES.tube.id];
  return Array.from({ length: n }, (_, i) => ({
    id: `f${i}`,
    name: name(i),
    fixtureId: kinds[i % kinds.length],
    modeId: "8ch",
    universe: Math.floor((i * 8) / 512),
    address: ((i * 8) % 512) + 1,
    position: [-6 + (i % 13), 0, -3 + 0.8 * Math.floor(i / 13)],
    rotation: [0, (i * 30) % 360, 0],
  }));
}

export const boothOnly: readonly ShowObject[] = defaultStage(0).objects ?? [];

export function planInput(fields: Partial<PlanPdfInput> = {}): PlanPdfInput {
  return {
    showName: "Gig",
    space: genericStage,
    fixtures: [],
    objects: boothOnly,
    hidden: [],
    paper: A4,
    date: new Date(Date.UTC(2026, 2, 14, 9, 5, 7)),
    locale: "en-GB",
    profileOf: (id) => planLibrary.get(id),
    ...fields,
  };
}
