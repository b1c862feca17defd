// The autoloops pane's working: each autoloop's build and standing, the ticks, the picks the
// user made by placing, and the slot each ticked autoloop lands in.
import { useMemo, useRef } from "react";
import { assignAutoloopSlots } from "./assign";
import type { SendScene } from "./scenesPane";
import { autoloopStanding } from "./standing";
import { autoloopsThatFit, placedAutoloop, tickedIds } from "./ticks";
import type { AutoloopBuilt } from "./useBuilds";
import type { AutoloopSlot, SendStanding, SlotAssignment, TickMode } from "./sendTypes";

export interface LoopRow {
  loop: SendScene;
  build: AutoloopBuilt | null;
  canSend: boolean;
  standing: SendStanding | null;
  ticked: boolean;
  assignment: SlotAssignment | null;
}

export interface AutoloopsModel {
  rows: LoopRow[];
  ticked: string[];
  placed: string | null;
  allFit: boolean;
}

export function useAutoloopsModel(
  loops: readonly SendScene[],
  builds: ReadonlyMap<string, AutoloopBuilt> | null,
  slots: readonly AutoloopSlot[] | null,
  slotsRead: boolean,
  current: { project: string | null; venue: string | null },
  mode: TickMode,
  picks: ReadonlyMap<string, number>,
  chosen: string | null,
): AutoloopsModel {
  const previous = useRef<string[]>([]);
  const model = useMemo(() => {
    const base = loops.map((loop) => {
      const build = builds?.get(loop.id) ?? null;
      const canSend = !!build && !build.nothing && !build.problem;
      const standing = build && slots ? autoloopStanding(loop.sent, build.fingerprint, slots, current) : null;
      return { loop, build, canSend, standing };
    });
    const backs = new Map(base.map((r) => [r.loop.id, r.standing?.back ?? null]));
    const fits = slots ? autoloopsThatFit(backs, picks, slots) : undefined;
    const ticked = tickedIds(mode, base.map((r) => ({ id: r.loop.id, canSend: r.canSend, standing: r.standing })), previous.current, slotsRead, fits);
    const tickedSet = new Set(ticked);
    const entries = base
      .filter((r) => tickedSet.has(r.loop.id) && r.canSend)
      .map((r) => ({ id: r.loop.id, back: r.standing?.back ?? null, pick: picks.get(r.loop.id) ?? null }));
    const assigned = assignAutoloopSlots(entries, slots ?? []);
    const ids = entries.map((e) => e.id);
    const rows: LoopRow[] = base.map((r) => ({ ...r, ticked: tickedSet.has(r.loop.id) && r.canSend, assignment: assigned.get(r.loop.id) ?? null }));
    return { rows, ticked: ids, placed: placedAutoloop(chosen, ids, assigned), allFit: entries.every((e) => assigned.get(e.id)?.slot != null) };
  }, [loops, builds, slots, slotsRead, current.project, current.venue, mode, picks, chosen]);
  previous.current = model.ticked;
  return model;
}
