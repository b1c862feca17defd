// The inspector's editor of an open autoloop: its name, kind and length, the transport over
// its track, and its steps; with a step open, that step's editor instead.
import { useCallback, useEffect, useState, type ReactNode } from "react";
import { translate, useLanguage } from "../../base/i18n";
import { fixtureLibrary } from "../../library/shared";
import { cutText } from "../../show/sceneRecords/cutText";
import type { FixtureSource, StageFixture } from "../project/fixtureSource";
import { autoloopPlayer } from "../players/pagePlayers";
import { LOOP_BARS, type Autoloop, type Scene } from "../../show/sceneRecords/records";
import { sentAutoloopLabel, standingSent } from "../send/sentLabels";
import type { LiveReadView } from "./liveReadView";
import { LoopTransport } from "./LoopTransport";
import { NameField } from "./NameField";
import { fillText } from "./loopTexts";
import type { PreviewPlayer } from "./previewPlayer";
import { StepEditor, type StepLightsSlot } from "./StepEditor";
import { StepList } from "./StepList";
import "./autoloops.css";

export interface ReadyMadeState {
  edited: boolean;
  builtFor: number;
  restore(): void;
}

export interface AutoloopEditorProps {
  autoloop: Autoloop;
  fixtures: readonly StageFixture[];
  /** The own scenes and the visible ready-made ones, offered by "+ Add Step". */
  scenes: readonly Scene[];
  readyScenes: readonly Scene[];
  openStepId: string | null;
  onOpenStep(stepId: string | null): void;
  onChange(autoloop: Autoloop, key: string | null): void;
  /** Present for a ready-made autoloop. */
  readyMade?: ReadyMadeState | null;
  /** Draws the open step's lights (the scenes' light editor, given the step as a scene). */
  lights?: StepLightsSlot;
  live: LiveReadView;
  /** Told when a dialog or menu opens or closes, so the host's window keys stay quiet. Escape
   *  (back from a step, then closing the autoloop) is the host's, in its order of Escapes. */
  onDialogOpen?(open: boolean): void;
  onClose(): void;
  player?: PreviewPlayer;
  library?: FixtureSource;
  newId?: () => string;
}

const randomId = (): string => crypto.randomUUID();

export function AutoloopEditor(props: AutoloopEditorProps): ReactNode {
  useLanguage();
  const { autoloop, readyMade } = props;
  const player = props.player ?? autoloopPlayer;
  const library = props.library ?? fixtureLibrary;
  const newId = props.newId ?? randomId;
  const [playingIndex, setPlayingIndex] = useState<number | null>(null);
  const onPlayingStep = useCallback((index: number | null) => setPlayingIndex(index), []);
  const change = (next: Autoloop, key: string | null = null) => props.onChange(next, key);

  const stepIndex = props.openStepId === null ? -1 : autoloop.steps.findIndex((s) => s.id === props.openStepId);
  const { onOpenStep } = props;
  useEffect(() => {
    if (props.openStepId !== null && stepIndex < 0) onOpenStep(null);
  }, [props.openStepId, stepIndex, onOpenStep]);

  if (stepIndex >= 0) {
    return (
      <StepEditor
        key={autoloop.steps[stepIndex].id}
        autoloop={autoloop}
        step={autoloop.steps[stepIndex]}
        fixtures={props.fixtures}
        library={library}
        player={player}
        live={props.live}
        lights={props.lights}
        newId={newId}
        onChange={change}
        onDialogOpen={props.onDialogOpen}
        onBack={() => onOpenStep(null)}
      />
    );
  }

  const fill = fillText(autoloop);
  const standing = standingSent(autoloop.sent);
  const sent = standing ? sentAutoloopLabel(standing) : null;
  return (
    <div className="inspector-mode autoloop-editor">
      <section className="inspector-section">
        {readyMade ? (
          <h3 className="inspector-title">{translate(autoloop.name)}</h3>
        ) : (
          <label className="field">
            <span className="label">{translate("Name")}</span>
            <NameField
              label={translate("Name")}
              name={autoloop.name}
              allowBlank={false}
              onName={(name) => change({ ...autoloop, name: cutText(name) }, `autoloop:${autoloop.id}:name`)}
            />
          </label>
        )}
        <p className="autoloop-kind muted">
          {!readyMade && translate("Your autoloop")}
          {readyMade && !readyMade.edited &&
            (readyMade.builtFor === 1
              ? translate("autoloop kind\u0004Ready-made · built for your 1 fixture")
              : translate("autoloop kind\u0004Ready-made · built for your {0} fixtures", { 0: readyMade.builtFor }))}
          {readyMade?.edited && (
            <>
              {translate("autoloop kind\u0004Ready-made")} · {translate("autoloops\u0004Edited")}{" "}
              <button type="button" className="link" title={translate("Back to the autoloop as lumvik builds it for your fixtures")} onClick={readyMade.restore}>
                {translate("Restore")}
              </button>
            </>
          )}
        </p>
        {sent && <p className="muted">{translate("Autoloop in {0}", { 0: sent })}</p>}
        {props.live.label && (
          <p className="muted live-label" title={translate("The SoundSwitch project and venue the autoloop is sent to")}>
            {props.live.label}
          </p>
        )}
      </section>
      <section className="inspector-section">
        <h4>
          {translate("Length")} <span className="muted">{translate("{0} bars", { 0: autoloop.bars })}</span>
        </h4>
        <div className="segmented" role="group" aria-label={translate("Length")}>
          {LOOP_BARS.map((bars) => (
            <button
              key={bars}
              type="button"
              aria-pressed={autoloop.bars === bars}
              onClick={() => autoloop.bars !== bars && change({ ...autoloop, bars })}
            >
              {bars}
            </button>
          ))}
        </div>
      </section>
      <LoopTransport loop={autoloop} fixtures={props.fixtures} library={library} player={player} onPlayingStep={onPlayingStep} />
      <section className="inspector-section">
        <h4>
          {translate("Steps")} <span className={"loop-fill" + (fill.exact ? " exact" : " muted")}>{fill.text}</span>
        </h4>
        <StepList
          autoloop={autoloop}
          fixtures={props.fixtures}
          library={library}
          scenes={props.scenes}
          readyScenes={props.readyScenes}
          playingIndex={playingIndex}
          newId={newId}
          onOpen={(id) => onOpenStep(id)}
          onChange={(next) => change(next)}
          onMenuOpen={props.onDialogOpen}
        />
      </section>
      <div className="actions right">
        <button type="button" className="primary" title={translate("Close the autoloop (Esc)")} onClick={props.onClose}>
          {translate("Done")}
        </button>
      </div>
    </div>
  );
}
