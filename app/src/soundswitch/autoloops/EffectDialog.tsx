// The modal dialog that adds an effect to a step (categories, tiles with diagrams, options)
// or edits one of its effects (options only, each change committed at once).
import { useMemo, useRef, useState, type KeyboardEvent } from "react";
import { useFocusTrap } from "../../base/ui/focusTrap";
import { translate } from "../../base/i18n/translate";
import { effectMenu, type EffectOptions, type EffectParams, type ParamName } from "../../show/sceneRecords/effectCatalogue";
import { LIGHT_CATEGORY_NAMES, toggleCategory, type LightCategory } from "../../show/sceneRecords/lightCategories";
import type { Effect } from "../../show/sceneRecords/records";
import type { ReadPosition } from "./liveReadView";
import { EffectOptionsPanel } from "./EffectOptionsPanel";
import { effectName, effectSentence, type EffectReach } from "./effectTexts";
import { TileDiagram } from "./TileDiagram";

export interface EffectDialogProps {
  /** The effect being edited, or null to add one. */
  effect: Effect | null;
  where: string;
  /** Which fixtures an effect of these options and categories would act on. */
  reach(options: EffectOptions, categories: readonly LightCategory[]): EffectReach;
  /** The light categories to offer (SoundSwitch's order, `default` last when offered). */
  categories: readonly LightCategory[];
  positions: readonly ReadPosition[] | null;
  onAdd(options: EffectOptions, categories: LightCategory[]): void;
  onChange(patch: Partial<Effect>, key: string | null): void;
  onRemove(): void;
  onClose(): void;
}

const TILES_PER_ROW = 2;

export function EffectDialog(props: EffectDialogProps) {
  const { effect } = props;
  const menu = useMemo(() => effectMenu(), []);
  const [category, setCategory] = useState(0);
  const [entry, setEntry] = useState(0);
  const [draft, setDraft] = useState<EffectOptions>(() => structuredClone(menu[0].entries[0].options));
  const [draftCategories, setDraftCategories] = useState<LightCategory[]>([]);
  const box = useRef<HTMLDivElement>(null);
  const tiles = useRef<HTMLDivElement>(null);
  const column = useRef<HTMLDivElement>(null);
  useFocusTrap(box);

  const options: EffectOptions = effect ?? draft;
  const chosenCategories = effect ? (effect.categories ?? []) : draftCategories;
  const reach = props.reach(options, chosenCategories);
  const entries = menu[category].entries;

  const chooseCategory = (k: number) => {
    setCategory(k);
    setEntry(0);
    setDraft(structuredClone(menu[k].entries[0].options));
  };
  const chooseEntry = (k: number) => {
    setEntry(k);
    setDraft(structuredClone(entries[k].options));
  };
  const patch = (change: EffectParams, option: ParamName | null) => {
    if (effect) props.onChange(change, option ? `effect:${effect.id}:effect-option:${option}` : null);
    else setDraft((d) => ({ ...d, ...structuredClone(change) }));
  };
  const setCategories = (next: LightCategory[]) => {
    if (effect) props.onChange({ categories: next }, null);
    else setDraftCategories(next);
  };
  const finish = () => (effect ? props.onClose() : props.onAdd(draft, draftCategories));

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === "Escape") {
      event.stopPropagation();
      event.preventDefault();
      props.onClose();
      return;
    }
    if (event.key !== "Enter" || event.defaultPrevented) return;
    const target = event.target as HTMLElement;
    if (target.matches('input:not([type="range"]):not([type="color"]), select, textarea, .dismiss, .remove')) return;
    event.preventDefault();
    finish();
  };

  const onCategoryKey = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (event.key === "ArrowRight") {
      event.preventDefault();
      tiles.current?.querySelectorAll<HTMLElement>(".effect-tile")[entry]?.focus();
    } else if (event.key === "ArrowUp" || event.key === "ArrowDown") {
      event.preventDefault();
      const k = category + (event.key === "ArrowDown" ? 1 : -1);
      if (k < 0 || k >= menu.length) return;
      chooseCategory(k);
      requestAnimationFrame(() => column.current?.querySelectorAll<HTMLElement>("button")[k]?.focus());
    }
  };
  const onTileKey = (event: KeyboardEvent<HTMLButtonElement>, k: number) => {
    const moves: Record<string, number> = { ArrowDown: TILES_PER_ROW, ArrowUp: -TILES_PER_ROW, ArrowRight: 1, ArrowLeft: -1 };
    const by = moves[event.key];
    if (by === undefined) return;
    event.preventDefault();
    if (event.key === "ArrowLeft" && k % TILES_PER_ROW === 0) {
      column.current?.querySelectorAll<HTMLElement>("button")[category]?.focus();
      return;
    }
    const to = k + by;
    if (to < 0 || to >= entries.length) return;
    chooseEntry(to);
    tiles.current?.querySelectorAll<HTMLElement>(".effect-tile")[to]?.focus();
  };

  const title = effect ? translate("Edit Effect") : translate("Add Effect");
  return (
    <div className="modal-backdrop" onMouseDown={(event) => event.target === event.currentTarget && props.onClose()}>
      <div ref={box} className="modal effect-dialog" role="dialog" aria-modal="true" aria-label={title} onKeyDown={onKeyDown}>
        <header className="effect-dialog-head">
          <div>
            <h2>{title}</h2>
            <p className="muted">{props.where}</p>
          </div>
          <button type="button" className="ghost small icon-only dismiss" aria-label={translate("Close")} title={translate("Close")} onClick={props.onClose}>
            ×
          </button>
        </header>
        <div className="effect-dialog-body">
          {!effect && (
            <>
              <div className="effect-categories" ref={column} role="group" aria-label={translate("Effect categories")}>
                {menu.map((c, k) => (
                  <button key={c.category} type="button" className="ghost" aria-pressed={k === category} onClick={() => chooseCategory(k)} onKeyDown={onCategoryKey}>
                    <span>{translate(c.category)}</span>
                    <span className="muted">{c.entries.length}</span>
                  </button>
                ))}
              </div>
              <div className="effect-tiles" ref={tiles} role="group" aria-label={translate(menu[category].category)}>
                {entries.map((e, k) => (
                  <button
                    key={k}
                    type="button"
                    className="effect-tile"
                    aria-pressed={k === entry}
                    data-kind={e.options.kind}
                    onClick={() => k !== entry && chooseEntry(k)}
                    onDoubleClick={() => props.onAdd(k === entry ? draft : structuredClone(e.options), draftCategories)}
                    onKeyDown={(event) => onTileKey(event, k)}
                  >
                    <TileDiagram options={e.options} />
                    <span className="effect-tile-name">{e.options.kind === "movement" ? e.name : translate(e.name)}</span>
                  </button>
                ))}
              </div>
            </>
          )}
          <div className="effect-options-panel">
            <h3>{effectName(options)}</h3>
            <p className="effect-sentence">{effectSentence(options.kind, reach)}</p>
            {props.categories.length > 1 && (
              <div className="effect-option" data-option="categories">
                <div className="effect-option-label">{translate("effect\u0004On")}</div>
                <div className="effect-on" role="group" aria-label={translate("effect\u0004On")}>
                  <button type="button" aria-pressed={chosenCategories.length === 0} onClick={() => chosenCategories.length > 0 && setCategories([])}>
                    {translate("effect lights\u0004All")}
                  </button>
                  {props.categories.map((c) => (
                    <button key={c} type="button" aria-pressed={chosenCategories.includes(c)} onClick={() => setCategories(toggleCategory(chosenCategories, c))}>
                      {c === "default" ? translate("effect lights\u0004No category") : translate(LIGHT_CATEGORY_NAMES[c])}
                    </button>
                  ))}
                </div>
              </div>
            )}
            <EffectOptionsPanel options={options} editing={effect !== null} positions={props.positions} onPatch={patch} />
          </div>
        </div>
        <footer className="actions right">
          {effect ? (
            <>
              <button type="button" className="danger remove" onClick={props.onRemove}>
                {translate("Remove Effect")}
              </button>
              <button type="button" className="primary" onClick={props.onClose}>
                {translate("Done")}
              </button>
            </>
          ) : (
            <>
              <button type="button" className="ghost" onClick={props.onClose}>
                {translate("Cancel")}
              </button>
              <button type="button" className="primary" onClick={finish}>
                {translate("Add to Step")}
              </button>
            </>
          )}
        </footer>
      </div>
    </div>
  );
}
