// The get-started card in the stage's corner: the three steps from an empty show to a
// moving stage, then two things to try.
import { translate, useLanguage } from "../../base/i18n";
import type { ConnectionKind } from "../../base/bridge/connection";
import { Icon } from "../../base/ui/Icon";
import { byPlatform } from "../../base/bridge/platform";
import { StarterPicker } from "../shows/StarterPicker";
import type { StarterCatalogue } from "../../show/starterTypes";
import type { GuideModel, StepId } from "./guideModel";
import type { Coach } from "./CoachMark";
import "./guide.css";

export interface GuideCardProps {
  guide: GuideModel;
  conn: ConnectionKind;
  onAddLights?: () => void;
  onImport?: () => void;
  room?: { value: string; onChange(id: string): void; catalogue: StarterCatalogue };
  onShowMe(coach: Coach): void;
  onDismiss(): void;
}

const STEP_NAMES: Record<StepId, () => string> = {
  lights: () => translate("Venue"),
  connect: () => translate("Connect"),
  move: () => translate("Play"),
};

function Waiting({ onShowMe }: { onShowMe(coach: Coach): void }) {
  return (
    <div className="guide-waiting">
      <span className="pulse" aria-hidden="true" />
      {translate("Waiting for SoundSwitch")}
      <button type="button" className="link" onClick={() => onShowMe({ target: "connection", text: translate("Turns green when SoundSwitch sends") })}>
        {translate("Show Me")}
      </button>
    </div>
  );
}

function Tries({ guide, onShowMe }: Pick<GuideCardProps, "guide" | "onShowMe">) {
  const rows = {
    record: {
      label: translate("Record a set"),
      hint: translate("Play it back later without SoundSwitch, for a client or to check your show."),
      coach: { target: "record" as const, text: translate("Records what SoundSwitch plays, to replay without it") },
    },
    describe: {
      label: translate("Set the stage with Describe"),
      hint: translate("Press {0} and say what you need, like “round tables and a dance floor”.", { 0: byPlatform("⌘K", "Ctrl+K") }),
      coach: { target: "describe" as const, text: translate("Say what to add or change. Nothing changes until you Apply.") },
    },
  };
  return (
    <>
      <h3>{translate("Things to Try")}</h3>
      <ul className="guide-tries">
        {guide.tries.map(({ id, done }) => (
          <li key={id} className={done ? "done" : undefined}>
            {done && <Icon name="check" size={14} />}
            <strong>
              {rows[id].label}
              {done && <span className="sr-only"> {translate("(done)")}</span>}
            </strong>
            {!done && (
              <>
                <p>{rows[id].hint}</p>
                <button type="button" className="link" onClick={() => onShowMe(rows[id].coach)}>
                  {translate("Show Me")}
                </button>
              </>
            )}
          </li>
        ))}
      </ul>
    </>
  );
}

function StepBody({ step, props }: { step: StepId; props: GuideCardProps }) {
  const { conn, guide, onShowMe } = props;
  const receiving = conn.kind === "receiving";
  if (step === "lights") {
    return (
      <>
        {receiving && <p className="guide-ok">{translate("SoundSwitch is connected")}</p>}
        <h3>{translate("Bring in your venue")}</h3>
        <p>
          {props.room
            ? translate("Pick the space, then import the fixtures you patched in SoundSwitch.")
            : translate("Import the fixtures you patched in SoundSwitch.")}
        </p>
        {props.room && <StarterPicker catalogue={props.room.catalogue} value={props.room.value} onChange={props.room.onChange} label={translate("Space")} />}
        <div className="guide-actions">
          {props.onImport && (
            <button type="button" className="primary" onClick={props.onImport}>
              {translate("Import from SoundSwitch…")}
            </button>
          )}
          {props.onAddLights && (
            <button
              type="button"
              className="link"
              title={translate("Patch them by hand, with the universe and addresses they have in SoundSwitch")}
              onClick={props.onAddLights}
            >
              {translate("Or add your fixtures manually")}
            </button>
          )}
        </div>
      </>
    );
  }
  if (step === "connect") {
    return (
      <>
        <h3>{translate("Connect SoundSwitch")}</h3>
        <ol className="guide-instructions">
          <li>{translate("In SoundSwitch, open the Art-Net settings")}</li>
          {/* SoundSwitch runs on another computer here: there is no localhost output to turn on. */}
          <li>{conn.kind === "discovered" ? translate("Enable lumvik in its device list") : translate("Turn on Art-Net")}</li>
        </ol>
        <Waiting onShowMe={onShowMe} />
      </>
    );
  }
  const problems = guide.lightProblems;
  return (
    <>
      <h3>{translate("Play a track in SoundSwitch")}</h3>
      <p className={problems > 1 ? "guide-warning" : undefined}>
        {problems === 0
          ? translate("Your fixtures move with it on the stage.")
          : problems === 1
            ? translate("1 fixture gets nothing: select it to see why.")
            : translate("{0} fixtures get nothing: select one to see why.", { 0: problems })}
      </p>
      {!receiving && <Waiting onShowMe={onShowMe} />}
    </>
  );
}

export function GuideCard(props: GuideCardProps) {
  useLanguage();
  const { guide } = props;
  const current = guide.steps.find((s) => s.state === "current");
  const label = guide.stepsDone ? translate("Things to Try") : translate("Get Started");
  return (
    <section className="guide guide-card" aria-label={label}>
      <button type="button" className="icon-button guide-close" aria-label={translate("Close")} onClick={props.onDismiss}>
        <Icon name="close" size={14} />
      </button>
      {guide.stepsDone ? (
        <Tries guide={guide} onShowMe={props.onShowMe} />
      ) : (
        <>
          <ol className="guide-stepper">
            {guide.steps.map((step, at) => (
              <li key={step.id} className={`step-${step.state}`} aria-current={step.state === "current" ? "step" : undefined}>
                <span className="node">{step.state === "done" ? <Icon name="check" size={12} /> : at + 1}</span>
                <span className="name">
                  {STEP_NAMES[step.id]()}
                  {step.state === "done" && <span className="sr-only"> {translate("(done)")}</span>}
                </span>
              </li>
            ))}
          </ol>
          {current && <StepBody step={current.id} props={props} />}
        </>
      )}
    </section>
  );
}
