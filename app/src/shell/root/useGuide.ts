// The get-started guide in the editor: its model fed from the status, the connection, the
// show and the light states; steps stored as done as soon as they are achieved; the coach
// mark that "Show Me" places.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { fixtureLibrary } from "../../library/shared";
import type { ShowFixture } from "../../show/showDocument";
import type { Bridge } from "../../base/bridge/bridge";
import type { ConnectionKind } from "../../base/bridge/connection";
import type { Coach } from "../guide/CoachMark";
import { guideModel, guideProgressOf } from "../guide/guideModel";
import { lightProblems, type LightState } from "../guide/lightStates";
import { useLightStates } from "../guide/useLightStates";
import type { StatusSnapshot } from "../../base/bridge/types";
import type { GuideWiring } from "../../slots/shellTypes";
export type { GuideWiring };

const footprintOf = (fixture: { fixtureId: string; modeId: string }) => fixtureLibrary.mode(fixture.fixtureId, fixture.modeId)?.footprint ?? 1;

export function useGuide(options: {
  bridge: Pick<Bridge, "setGuide">;
  status: StatusSnapshot | null;
  take(status: StatusSnapshot | undefined): void;
  conn: ConnectionKind;
  replaying: boolean;
  settled: boolean;
  fixtures: readonly ShowFixture[];
}): GuideWiring {
  const { bridge, status, take, conn, replaying, settled, fixtures } = options;
  const lightStates = useLightStates(fixtures, status, footprintOf);
  const progress = guideProgressOf(status?.guide);
  const ordered = useMemo(
    () => (settled ? fixtures.map((f) => lightStates.get(f.id)).filter((s): s is LightState => s !== undefined) : []),
    [settled, fixtures, lightStates],
  );
  const model = guideModel({ progress, seenLive: status?.seenLive === true, conn, replaying, settled, lightStates: ordered });
  const problems = useMemo(() => lightProblems(fixtures, lightStates), [fixtures, lightStates]);
  const [coach, setCoach] = useState<Coach | null>(null);

  const pending = useRef(new Set<string>());
  const latest = useRef({ progress, take });
  latest.current = { progress, take };
  const markDone = useCallback(
    (step: string) => {
      const { progress } = latest.current;
      if (!progress || progress.done.includes(step) || pending.current.has(step)) return;
      pending.current.add(step);
      bridge.setGuide("done", step).then(
        (next) => {
          pending.current.delete(step);
          latest.current.take(next);
        },
        () => pending.current.delete(step),
      );
    },
    [bridge],
  );

  const newly = model.newlyDone.join(",");
  // The first time lights move (in this page's life) the stage plays its reveal.
  const [reveal, setReveal] = useState(0);
  useEffect(() => {
    const steps = newly ? newly.split(",") : [];
    for (const step of steps) markDone(step);
    if (steps.includes("move")) setReveal((held) => (held === 0 ? 1 : held));
  }, [newly, markDone]);
  useEffect(() => {
    if (replaying) markDone("record");
  }, [replaying, markDone, progress?.done.length]);

  return {
    model,
    lightStates,
    problems,
    coach,
    showMe: setCoach,
    endCoach: useCallback(() => setCoach(null), []),
    open: () => void bridge.setGuide("open").then(take, () => {}),
    dismiss: () => void bridge.setGuide("dismiss").then(take, () => {}),
    markDone,
    reveal,
  };
}
