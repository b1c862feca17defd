import { mixedShow, mixedUniverse, mixedUniverses } from "../mixedRig";
import { rigShow, rigUniverse, universesOf } from "../stageShow";

// The rig the program's stage benchmark draws: moving heads alone (the default), or with
// STAGE_BENCH_RIG=mixed the real visuals' rig of heads among effects over a dance floor.

export interface Rig {
  show: { fixtures: unknown[] } & Record<string, unknown>;
  universes: number;
  universe(u: number, t: number): Uint8Array;
}

export type RigKind = "heads" | "mixed";

export const RIG_KIND: RigKind = process.env.STAGE_BENCH_RIG === "mixed" ? "mixed" : "heads";

export function rigOf(heads: number, kind: RigKind = RIG_KIND): Rig {
  if (kind === "mixed") {
    return { show: mixedShow(heads) as Rig["show"], universes: mixedUniverses(heads), universe: (u, t) => mixedUniverse(u, heads, t) };
  }
  return { show: rigShow(heads) as Rig["show"], universes: universesOf(heads), universe: (u, t) => rigUniverse(u, heads, t) };
}
