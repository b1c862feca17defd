// The autoloop's steps: one row per step (grip, strip, label, sub-line), reordering by
// dragging the grip or with its arrow keys, and "+ Add Step" with its menu of scenes.
import { useCallback, useEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import { translate } from "../../base/i18n/translate";
import { insertStep, moveStep, newStep, stepFromScene } from "../effects/autoloopOps";
import type { FixtureSource, StageFixture } from "../project/fixtureSource";
import type { Autoloop, Scene } from "../../show/sceneRecords/records";
import { gradientCss, stepStrip } from "../readyMade/thumbnails";
import { AddStepMenu } from "./AddStepMenu";
import { stepLabel, stepSubLine } from "./loopTexts";
import { dropPlace, moveTarget } from "./stepDrag";

export interface StepListProps {
  autoloop: Autoloop;
  fixtures: readonly StageFixture[];
  library: FixtureSource;
  scenes: readonly Scene[];
  readyScenes: readonly Scene[];
  playingIndex: number | null;
  newId(): string;
  onOpen(stepId: string): void;
  onChange(autoloop: Autoloop): void;
  onMenuOpen?(open: boolean): void;
}

interface Drag {
  stepId: string;
  from: number;
  pointerId: number;
  place: number | null;
}

export function StepList(props: StepListProps) {
  const { autoloop } = props;
  const list = useRef<HTMLOListElement>(null);
  const [drag, setDrag] = useState<Drag | null>(null);
  const [menuOpen, setMenuOpen] = useState(false);
  const closeMenu = useCallback(() => setMenuOpen(false), []);
  const { onMenuOpen } = props;
  useEffect(() => {
    if (!menuOpen) return;
    onMenuOpen?.(true);
    return () => onMenuOpen?.(false);
  }, [menuOpen, onMenuOpen]);

  const placeAt = (y: number, from: number): number | null => {
    const rows = [...(list.current?.querySelectorAll<HTMLElement>(":scope > .step-row") ?? [])];
    return dropPlace(rows.map((row) => {
      const box = row.getBoundingClientRect();
      return box.top + box.height / 2;
    }), y, from);
  };

  const onGripDown = (event: PointerEvent<HTMLButtonElement>, stepId: string, from: number) => {
    if (event.button !== 0) return;
    event.preventDefault();
    event.currentTarget.setPointerCapture(event.pointerId);
    setDrag({ stepId, from, pointerId: event.pointerId, place: null });
  };
  const onGripMove = (event: PointerEvent<HTMLButtonElement>) => {
    if (!drag || drag.pointerId !== event.pointerId) return;
    const place = placeAt(event.clientY, drag.from);
    if (place !== drag.place) setDrag({ ...drag, place });
  };
  const onGripUp = (event: PointerEvent<HTMLButtonElement>) => {
    if (!drag || drag.pointerId !== event.pointerId) return;
    const place = placeAt(event.clientY, drag.from);
    setDrag(null);
    if (place !== null) props.onChange(moveStep(autoloop, drag.stepId, moveTarget(place, drag.from)));
  };
  const onGripKey = (event: KeyboardEvent<HTMLButtonElement>, stepId: string, index: number) => {
    if (drag && event.key === "Escape") {
      event.stopPropagation();
      setDrag(null);
      return;
    }
    const to = event.key === "ArrowUp" ? index - 1 : event.key === "ArrowDown" ? index + 1 : null;
    if (to === null) return;
    event.preventDefault();
    if (to < 0 || to >= autoloop.steps.length) return;
    props.onChange(moveStep(autoloop, stepId, to));
    requestAnimationFrame(() => list.current?.querySelectorAll<HTMLElement>(".step-grip")[to]?.focus());
  };

  const append = (scene: Scene | null) => {
    const id = props.newId();
    setMenuOpen(false);
    props.onChange(insertStep(autoloop, scene ? stepFromScene(id, scene) : newStep(id)));
  };

  const dropAtEnd = drag?.place === autoloop.steps.length;
  return (
    <>
      <ol className={"step-list" + (dropAtEnd ? " drop-at-end" : "")} ref={list}>
        {autoloop.steps.map((step, index) => {
          const label = stepLabel(step, index);
          const classes = ["step-row"];
          if (index === props.playingIndex) classes.push("playing");
          if (drag?.place === index) classes.push("drop-before");
          if (drag?.stepId === step.id) classes.push("dragged");
          return (
            <li key={step.id} className={classes.join(" ")} data-step-id={step.id}>
              <button
                type="button"
                className="step-grip ghost small icon-only"
                aria-label={translate("Move {0}", { 0: label })}
                title={translate("Drag to reorder")}
                onPointerDown={(event) => onGripDown(event, step.id, index)}
                onPointerMove={onGripMove}
                onPointerUp={onGripUp}
                onPointerCancel={() => setDrag(null)}
                onLostPointerCapture={() => setDrag((d) => (d?.stepId === step.id ? null : d))}
                onKeyDown={(event) => onGripKey(event, step.id, index)}
              >
                ⠿
              </button>
              <button type="button" className="step-open ghost" onClick={() => props.onOpen(step.id)}>
                <span className="step-strip small" style={{ background: gradientCss(stepStrip(step, props.fixtures, props.library)) }} />
                <span className="step-text">
                  <span className="step-label">{label}</span>
                  <span className="step-sub muted">{stepSubLine(step)}</span>
                </span>
              </button>
            </li>
          );
        })}
      </ol>
      <div className="add-step">
        <button type="button" className="small" aria-haspopup="menu" aria-expanded={menuOpen} onClick={() => setMenuOpen((o) => !o)}>
          {translate("+ Add Step")}
        </button>
        {menuOpen && (
          <AddStepMenu scenes={props.scenes} readyScenes={props.readyScenes} onPick={append} onClose={closeMenu} />
        )}
      </div>
    </>
  );
}
