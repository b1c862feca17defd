// What the scenes panel takes of sending: opening "Send to SoundSwitch" for a kind or one
// item, the dialog itself while open, and the badge count of what is new or changed.
import { useMemo, useState, type ReactNode } from "react";
import type { ShowChange } from "../../show/document/editHistory";
import type { StageFixture } from "../project/fixtureSource";
import type { SentRecord } from "../../show/sceneRecords/records";
import { rememberedSent } from "./sentLabels";
import { SendDialog, type SendableAutoloop, type SendableScene } from "./SendDialog";
import { pageSendServices, type SendServices } from "./sendServices";
import { applyAutoloopSends, applyLookSends, markAutoloopsUndone, markLooksUndone } from "./showUpdates";
import { autoloopStanding, lookStanding } from "./standing";
import type { SendKind } from "./sendTypes";
import { toSendCount, type CountedBuild } from "./toSendCount";
import { useAutoloopBuilds, useLookBuilds } from "./useBuilds";
import { useAutoloopSlots, useSoundSwitchTarget } from "./useSoundSwitchTarget";

type Hideable = { hidden?: boolean };

export interface SendDialogInputs {
  /** The kind the panel lists now. */
  kind: SendKind;
  /** Whether the panel is showing (the badge reads SoundSwitch only then). */
  active: boolean;
  /** Own scenes, then the ready-made ones as the lists show them. */
  scenes: readonly (SendableScene & Hideable)[];
  autoloops: readonly (SendableAutoloop & Hideable)[];
  fixtures: readonly (StageFixture & { name: string })[];
  /** The show history's `record`: changes every state alike and adds no undo step. */
  record(change: ShowChange): void;
  services?: SendServices;
}

export interface SendDialogHost {
  open(kind: SendKind, only?: string | null): void;
  /** The dialog while it is open, else null. */
  dialog: ReactNode;
  /** The badge of the panel's kind; null while it cannot be known. */
  count: number | null;
}

const NONE: never[] = [];
const NO_CHOICE = { project: null, venue: null };

export function useSendDialogHost(inputs: SendDialogInputs): SendDialogHost {
  const services = useMemo(() => inputs.services ?? pageSendServices(), [inputs.services]);
  const [opened, setOpened] = useState<{ kind: SendKind; only: string | null } | null>(null);
  const [badgeReload, setBadgeReload] = useState(0);
  const { kind, fixtures, record } = inputs;

  // The badge: the target and builds with no user choice, only while no dialog is open.
  const counting = inputs.active && opened === null;
  const items = useMemo(
    () => (kind === "scenes" ? inputs.scenes.filter((s) => !s.hidden) : inputs.autoloops.filter((l) => !l.hidden && l.steps.length > 0)),
    [kind, inputs.scenes, inputs.autoloops],
  );
  const remembered = rememberedSent(items, null);
  const target = useSoundSwitchTarget({ remembered, fixtures, choice: NO_CHOICE, reload: badgeReload, active: counting, lookSlots: kind === "scenes" }, services);
  const loopSlots = useAutoloopSlots(target.project, badgeReload, counting && kind === "autoloops", services);
  const scenes = counting && kind === "scenes" ? (items as SendableScene[]) : NONE;
  const loops = counting && kind === "autoloops" ? (items as SendableAutoloop[]) : NONE;
  const lookBuilds = useLookBuilds(scenes, fixtures, target, services);
  const loopBuilds = useAutoloopBuilds(loops, fixtures, target, services);
  const current = { project: target.project, venue: target.venue?.id ?? null };
  const counted = new Map<string, CountedBuild>();
  for (const s of scenes) {
    const b = lookBuilds?.get(s.id);
    if (b) counted.set(s.id, { canSend: !b.nothing, standing: target.lookSlots ? lookStanding(s.sent, b.fingerprint, target.lookSlots, current) : null });
  }
  for (const l of loops) {
    const b = loopBuilds?.get(l.id);
    if (b) counted.set(l.id, { canSend: !b.nothing && !b.problem, standing: loopSlots.slots ? autoloopStanding(l.sent, b.fingerprint, loopSlots.slots, current) : null });
  }
  const hasContent = (i: SendableScene | SendableAutoloop) => ("lights" in i ? i.lights.length > 0 : i.steps.length > 0);
  const count = counting ? toSendCount(items.map((i) => ({ id: i.id, hasContent: hasContent(i) })), target.projects, counted) : null;

  // The panel offers what is not hidden (autoloops with steps), and the one item it opened for.
  const only = opened?.only ?? null;
  const offeredScenes = useMemo(() => inputs.scenes.filter((i) => i.id === only || !i.hidden), [inputs.scenes, only]);
  const offeredLoops = useMemo(() => inputs.autoloops.filter((i) => i.id === only || (!i.hidden && i.steps.length > 0)), [inputs.autoloops, only]);

  let dialog: ReactNode = null;
  if (opened) {
    const rememberedOf = (k: SendKind, list: readonly { id: string; sent?: SentRecord }[]) => rememberedSent(list, opened.kind === k ? only : null);
    dialog = (
      <SendDialog
        kind={opened.kind}
        scenes={offeredScenes}
        autoloops={offeredLoops}
        only={only}
        remembered={{ scenes: rememberedOf("scenes", offeredScenes), autoloops: rememberedOf("autoloops", offeredLoops) }}
        fixtures={fixtures}
        services={services}
        onSent={(k, records) => record((show) => (k === "scenes" ? applyLookSends(show, records) : applyAutoloopSends(show, records)))}
        onUndone={(project, answer) => record((show) => markAutoloopsUndone(markLooksUndone(show, project, answer.looks), project, answer.autoloops))}
        onClose={() => {
          setOpened(null);
          setBadgeReload((n) => n + 1);
        }}
      />
    );
  }

  return { open: (k, only = null) => setOpened({ kind: k, only }), dialog, count };
}
