// The scenes pane's working: each scene's build and standing, the ticks, the bank new scenes
// go to and the slot each ticked scene lands in.
import { useMemo, useRef } from "react";
import type { SentRecord } from "../../show/sceneRecords/records";
import { assignLookSlots, pickNewSceneBank } from "./assign";
import { lookStanding } from "./standing";
import { tickedIds } from "./ticks";
import type { LookBuilt } from "./useBuilds";
import type { LookSlot, SendStanding, SlotAssignment, TickMode } from "./sendTypes";

export interface SendScene {
  id: string;
  name: string;
  sent?: SentRecord;
}

export interface SceneRow {
  scene: SendScene;
  build: LookBuilt | null;
  canSend: boolean;
  standing: SendStanding | null;
  ticked: boolean;
  assignment: SlotAssignment | null;
}

export interface ScenesModel {
  rows: SceneRow[];
  ticked: string[];
  bank: number;
  allFit: boolean;
}

export function useScenesModel(
  scenes: readonly SendScene[],
  builds: ReadonlyMap<string, LookBuilt> | null,
  slots: readonly LookSlot[] | null,
  slotsRead: boolean,
  current: { project: string | null; venue: string | null },
  mode: TickMode,
  bankChoice: number | null,
): ScenesModel {
  const previous = useRef<string[]>([]);
  const lastBank = useRef(new Map<string, number>());
  const model = useMemo(() => {
    const base = scenes.map((scene) => {
      const build = builds?.get(scene.id) ?? null;
      const canSend = !!build && !build.nothing;
      const standing = build && slots ? lookStanding(scene.sent, build.fingerprint, slots, current) : null;
      return { scene, build, canSend, standing };
    });
    const ticked = tickedIds(mode, base.map((r) => ({ id: r.scene.id, canSend: r.canSend, standing: r.standing })), previous.current, slotsRead);
    const tickedSet = new Set(ticked);
    const entries = base.filter((r) => tickedSet.has(r.scene.id) && r.canSend).map((r) => ({ id: r.scene.id, back: r.standing?.back ?? null }));
    const key = JSON.stringify([current.project, current.venue]);
    const bank = bankChoice ?? (slotsRead && slots ? pickNewSceneBank(entries, slots) : (lastBank.current.get(key) ?? 2));
    if (slotsRead && slots) lastBank.current.set(key, bank);
    const assigned = assignLookSlots(entries, slots ?? [], bank);
    const rows: SceneRow[] = base.map((r) => ({ ...r, ticked: tickedSet.has(r.scene.id) && r.canSend, assignment: assigned.get(r.scene.id) ?? null }));
    return { rows, ticked: entries.map((e) => e.id), bank, allFit: entries.every((e) => assigned.get(e.id)?.slot != null) };
  }, [scenes, builds, slots, slotsRead, current.project, current.venue, mode, bankChoice]);
  previous.current = model.ticked;
  return model;
}
