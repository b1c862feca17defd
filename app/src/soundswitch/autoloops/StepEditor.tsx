// The editor of one step of an autoloop: name, where it plays, its transport, length,
// effects (through the effect dialog) and its lights.
import { useEffect, useMemo, useState, type ReactNode } from "react";
import { translate } from "../../base/i18n/translate";
import { addEffect, editStepLights, newEffect, removeEffect, removeStep, setStepBeats, stepAsScene, updateEffect, updateStep } from "../effects/autoloopOps";
import type { EffectOptions } from "../../show/sceneRecords/effectCatalogue";
import type { FixtureSource, StageFixture } from "../project/fixtureSource";
import { categoryChoices, type LightCategory } from "../../show/sceneRecords/lightCategories";
import type { Autoloop, Effect, Scene, Step } from "../../show/sceneRecords/records";
import { stepStrip } from "../readyMade/thumbnails";
import type { LiveReadView } from "./liveReadView";
import { EffectDialog } from "./EffectDialog";
import { effectReach, newEffectFixtures, showTargets } from "./effectReach";
import { effectName, effectSubLine } from "./effectTexts";
import { dialogWhereText, lengthText, stepBarsText } from "./loopTexts";
import { NameField } from "./NameField";
import type { PreviewPlayer } from "./previewPlayer";
import { StepTransport } from "./StepTransport";
import { ValueField } from "./ValueField";

/** What the host's light editor is given for a step: the step seen as a scene, and where its edits go. */
export interface StepLightsInputs {
  scene: Scene;
  stepId: string;
  onChange(scene: Scene, key: string | null): void;
}
export type StepLightsSlot = (inputs: StepLightsInputs) => ReactNode;

export interface StepEditorProps {
  autoloop: Autoloop;
  step: Step;
  fixtures: readonly StageFixture[];
  library: FixtureSource;
  player: PreviewPlayer;
  live: LiveReadView;
  lights?: StepLightsSlot;
  newId(): string;
  onChange(autoloop: Autoloop, key?: string | null): void;
  onDialogOpen?(open: boolean): void;
  onBack(): void;
}

const PRESET_BARS = [1, 2, 4, 8];

/** Which effect the dialog shows: a new one, or an effect of the step by id. */
type DialogState = { adding: true } | { adding: false; effectId: string } | null;

export function StepEditor(props: StepEditorProps) {
  const { autoloop, step, live } = props;
  const index = autoloop.steps.findIndex((s) => s.id === step.id);
  const sets = useMemo(() => showTargets(props.fixtures, props.library), [props.fixtures, props.library]);
  const [custom, setCustom] = useState(false);
  const [dialog, setDialog] = useState<DialogState>(null);
  const editing = dialog && !dialog.adding ? step.effects.find((e) => e.id === dialog.effectId) ?? null : null;
  const dialogShown = dialog !== null && (dialog.adding || editing !== null);
  const { onDialogOpen } = props;
  useEffect(() => {
    if (!dialogShown) return;
    onDialogOpen?.(true);
    return () => onDialogOpen?.(false);
  }, [dialogShown, onDialogOpen]);

  const changeStep = (change: (s: Step) => Step, key: string | null = null) =>
    props.onChange(updateStep(autoloop, step.id, change), key);

  const where = [stepBarsText(autoloop, index)];
  if (step.from) where.push(translate("started from {0}", { 0: step.from }));
  if (live.label) where.push(live.label);

  const presetShown = !custom && PRESET_BARS.some((bars) => bars * 4 === step.beats);
  const offered = categoryChoices(live.categories, props.fixtures) ?? [];
  const fixturesOfNew = newEffectFixtures(step, sets);
  // An effect whose listed fixtures all left the show is not shown (the stored step keeps it).
  const shownEffects = step.effects.filter((e) => e.fixtureIds === null || e.fixtureIds.some((id) => sets.ids.has(id)));

  const addFromDialog = (options: EffectOptions, categories: LightCategory[]) => {
    const made = newEffect(props.newId(), options);
    const effect: Effect = { ...made, fixtureIds: fixturesOfNew };
    changeStep((s) => addEffect(s, categories.length > 0 ? { ...effect, categories } : effect));
    setDialog(null);
  };

  return (
    <div className="inspector-mode step-editor">
      <button type="button" className="ghost small step-back" title={translate("Back to the autoloop (Esc)")} onClick={props.onBack}>
        ‹ {translate(autoloop.name)}
      </button>
      <section className="inspector-section">
        <div className="step-title">
          <h3 className="inspector-title">{translate("Step {0}", { 0: index + 1 })} ·</h3>
          <NameField
            label={translate("Step name")}
            placeholder={translate("Name")}
            name={step.name}
            allowBlank
            onName={(name) => changeStep((s) => ({ ...s, name }), `step:${step.id}:name`)}
          />
        </div>
        <p className="step-where muted">{where.join(" · ")}</p>
        <StepTransport beats={step.beats} strip={stepStrip(step, props.fixtures, props.library)} player={props.player} />
      </section>
      <section className="inspector-section">
        <h4>
          {translate("Length")} {presetShown && <span className="muted">{lengthText(step.beats)}</span>}
        </h4>
        <div className="segmented" role="group" aria-label={translate("Length")}>
          {PRESET_BARS.map((bars) => (
            <button
              key={bars}
              type="button"
              aria-pressed={presetShown && step.beats === bars * 4}
              onClick={() => {
                setCustom(false);
                if (step.beats !== bars * 4) changeStep((s) => ({ ...s, beats: bars * 4 }));
              }}
            >
              {bars}
            </button>
          ))}
          <button type="button" aria-pressed={!presetShown} onClick={() => setCustom(true)}>
            {translate("scene fade\u0004Custom")}
          </button>
        </div>
        {!presetShown && (
          <ValueField
            label={translate("Length")}
            text={step.beats === 1 ? translate("1 beat") : translate("{0} beats", { 0: step.beats })}
            value={step.beats}
            unit={translate("beats")}
            min={1}
            max={512}
            decimals={0}
            onChange={(beats) => changeStep((s) => setStepBeats(s, beats))}
          />
        )}
      </section>
      <section className="inspector-section">
        <h4>
          {translate("Effects")} <span className="muted">{shownEffects.length}</span>
        </h4>
        <ul className="effect-rows">
          {shownEffects.map((effect) => {
            const name = effectName(effect);
            const reach = effectReach(effect, step, live.categories, sets);
            return (
              <li key={effect.id} className="effect-row">
                <button type="button" className="ghost effect-open" onClick={() => setDialog({ adding: false, effectId: effect.id })}>
                  <span className="effect-name">{name}</span>
                  <span className="effect-sub muted">{effectSubLine(effect, reach, lengthText)}</span>
                </button>
                <button
                  type="button"
                  className="ghost small icon-only"
                  aria-label={translate("Remove {0}", { 0: name })}
                  title={translate("Remove {0}", { 0: name })}
                  onClick={() => changeStep((s) => removeEffect(s, effect.id))}
                >
                  ×
                </button>
              </li>
            );
          })}
        </ul>
        <button type="button" className="small" onClick={() => setDialog({ adding: true })}>
          {translate("Add Effect…")}
        </button>
      </section>
      {props.lights?.({
        scene: stepAsScene(step),
        stepId: step.id,
        onChange: (scene, key) => changeStep((s) => editStepLights(s, () => scene), key),
      })}
      <div className="actions right">
        <button
          type="button"
          className="danger"
          onClick={() => {
            props.onChange(removeStep(autoloop, step.id));
            props.onBack();
          }}
        >
          {translate("Delete Step")}
        </button>
        <button type="button" className="primary" title={translate("Back to the autoloop (Esc)")} onClick={props.onBack}>
          {translate("Done")}
        </button>
      </div>
      {dialogShown && (
        <EffectDialog
          effect={editing}
          where={dialogWhereText(autoloop, index)}
          reach={(options, categories) =>
            effectReach({ kind: options.kind, fixtureIds: editing ? editing.fixtureIds : fixturesOfNew, categories: [...categories] }, step, live.categories, sets)
          }
          categories={offered}
          positions={live.positions}
          onAdd={addFromDialog}
          onChange={(patch, key) => {
            if (!editing) return;
            const next = updateEffect(step, editing.id, patch);
            // A change the model refuses leaves the step as it was: no edit, no undo step.
            if (next.effects.some((e, i) => e !== step.effects[i])) changeStep(() => next, key);
          }}
          onRemove={() => {
            if (editing) changeStep((s) => removeEffect(s, editing.id));
            setDialog(null);
          }}
          onClose={() => setDialog(null)}
        />
      )}
    </div>
  );
}
