// Pieces both panes of the send dialog show: the tick control and a row's standing.
import { translatable, translate } from "../../base/i18n";
import type { SendStanding, TickMode } from "./sendTypes";

export function TickControl(props: { mode: TickMode; pendingLabel: string; onTicks(mode: TickMode): void }) {
  const choices: [TickMode["mode"], string][] = [
    ["pending", props.pendingLabel],
    ["all", translate("All")],
    ["none", translate("None")],
  ];
  return (
    <div className="segmented" role="group" aria-label={translate("Tick")}>
      {choices.map(([mode, label]) => (
        <button key={mode} type="button" className="small" aria-pressed={props.mode.mode === mode} onClick={() => props.onTicks({ mode } as TickMode)}>
          {label}
        </button>
      ))}
    </div>
  );
}

const STANDING_TEXTS: Record<string, Record<SendStanding["state"], string>> = {
  "send state": { new: translatable("send state\u0004New"), changed: translatable("send state\u0004Changed"), sent: translatable("send state\u0004Sent") },
  autoloops: { new: translatable("autoloops\u0004New"), changed: translatable("autoloops\u0004Changed"), sent: translatable("autoloops\u0004Sent") },
};

export function StandingTag({ state, context }: { state: SendStanding["state"]; context: "send state" | "autoloops" }) {
  return <span className={`send-standing ${state}`}>{translate(STANDING_TEXTS[context][state])}</span>;
}
