// The editor's Describe slot: the box over the stage, wired to the show's history, the
// selection, the fixture library and the native describe_plan command.
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import { currentLanguage } from "../../base/i18n/language";
import { fixtureLibrary } from "../../library/shared";
import { Subscribers } from "../../base/localStore";
import { currentUnits } from "../../base/units/units";
import type { DialogSlotProps, EditorSlots } from "../../slots/editorSlots";
import type { ShowDocument } from "../../show/showDocument";
import { DescribeBox } from "./DescribeBox";
import { DescribeFlow } from "../../show/describe/describeFlow";
import { describeRequest } from "../../show/describe/describeRequest";

// A sentence waiting for the box to open and plan it (the event a new show was created with).
const queued = { sentence: null as string | null, subscribers: new Subscribers() };
const takeQueued = (): string | null => queued.sentence;

function queueSentence(sentence: string): void {
  queued.sentence = sentence;
  queued.subscribers.notify();
}

// The box's text, kept for its next opening while the same show stays open: closing the box
// (Escape, the top bar's button) must not lose a sentence the user typed or a new show brought.
const kept = { show: null as string | null, text: "" };

export function useKeptText(show: string | null): [string, (text: string) => void] {
  const [text, setText] = useState(() => (kept.show === show ? kept.text : ""));
  const keep = useCallback(
    (next: string) => {
      kept.show = show;
      kept.text = next;
      setText(next);
    },
    [show],
  );
  // Another show opened under the box: its text was the other show's.
  useEffect(() => {
    if (kept.show !== show) setText("");
  }, [show]);
  return [text, keep];
}

function DescribeSlot(props: DialogSlotProps) {
  const latest = useRef(props);
  latest.current = props;
  const [text, setText] = useKeptText(props.document.loadedFor);
  const flow = useMemo(
    () =>
      new DescribeFlow({
        describePlan: (request) => latest.current.bridge.describePlan(request as never),
        trackUsage: (event) => latest.current.bridge.trackUsage(event),
        library: fixtureLibrary,
        base: () => latest.current.document.base,
        selectedIds: () => selectedIds(latest.current),
        request: (sentence, answers, base: ShowDocument) =>
          describeRequest(fixtureLibrary, { sentence, language: currentLanguage(), answers, show: base, selectedIds: selectedIds(latest.current) }),
        tryChange: (change) => latest.current.document.tryChange(change),
        apply: () => latest.current.document.apply(),
        discard: () => latest.current.document.discard(),
        trying: () => latest.current.document.trying,
        trialEdited: () => latest.current.document.trialEdited,
        units: currentUnits,
        now: () => performance.now(),
        storage: globalThis.localStorage,
      }),
    [],
  );
  useEffect(() => () => flow.close(), [flow]);
  const waiting = useSyncExternalStore(queued.subscribers.subscribe, takeQueued);
  useEffect(() => {
    if (waiting === null || queued.sentence !== waiting) return;
    queued.sentence = null;
    setText(waiting);
    void flow.submit(waiting);
  }, [waiting, flow, setText]);
  return (
    <DescribeBox
      flow={flow}
      text={text}
      onText={setText}
      onClose={props.onClose}
      onChange={(ids) => props.selectRange?.(ids)}
    />
  );
}

const selectedIds = (props: DialogSlotProps): string[] =>
  [...new Set([props.selection.primary, ...props.selection.also])].filter((id): id is string => id !== null);

export const describeSlots: EditorSlots = {
  describe: (props) => <DescribeSlot {...props} />,
  describeSentence: (context, sentence) => {
    queueSentence(sentence);
    context.openDescribe?.();
  },
};
