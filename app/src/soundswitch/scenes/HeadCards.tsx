// The light editor's cards for moving heads: Position (SoundSwitch Positions, pointing on the
// stage and the spread of pointed heads) and Movement (shape, size, speed), with Fit.
import { useEffect, useRef, useState } from "react";
import { translate } from "../../base/i18n";
import { MOVEMENT_SHAPES } from "../../library/aim";
import { SPREADS, type SpreadId } from "../../render/aiming/spreads";
import type { LiveSoundSwitch } from "../project/liveSoundSwitch";
import type { Movement, PositionRef, Rgb } from "../../show/sceneRecords/records";
import { projectVenueLabel } from "../project/venuePairing";
import { sceneSession } from "./sceneSession";
import { Card, ConcernedState } from "./LightCards";
import { listText, type Combined } from "./picks";
import { roundTo } from "../autoloops/valueText";
import { ValueField } from "../autoloops/ValueField";

export const DEFAULT_MOVEMENT: Movement = { shape: 0, size: 0.5, speed: 0.5 };

export interface PositionCardProps {
  step: boolean;
  /** The picked heads (id and name). */
  heads: readonly { id: string; name: string }[];
  /** Mixed, or the Position every head names (null: none names one). */
  position: Combined<PositionRef>;
  /** Whether any picked head has a point or a Position. */
  set: boolean;
  anyPoint: boolean;
  live: LiveSoundSwitch;
  aimText: string | null;
  arrangement: SpreadId;
  onOff(): void;
  onStartPointing(): void;
  onPosition(position: PositionRef | null): void;
  onArrangement(spread: SpreadId): void;
}

const css = (c: Rgb) => `rgb(${c[0]}, ${c[1]}, ${c[2]})`;

export function PositionCard(props: PositionCardProps) {
  const { heads, live, position } = props;
  const [filter, setFilter] = useState("");
  const pressedRef = useRef<HTMLButtonElement | null>(null);
  const all = live.read?.file.positions ?? null;
  const chosen = position.mixed ? null : position.value;
  const positions = all ?? [];
  const shownPositions = positions.filter((p) => p.name.toLowerCase().includes(filter.trim().toLowerCase()));
  const holds = (positionId: string, headId: string) => live.positions?.get(headId)?.has(positionId) ?? false;
  useEffect(() => pressedRef.current?.scrollIntoView?.({ block: "center" }), [chosen?.id]);

  const missing = chosen && all !== null && !positions.some((p) => p.id === chosen.id);
  const lacking = chosen && !missing && live.read ? heads.filter((h) => !holds(chosen.id, h.id)).map((h) => h.name) : [];

  return (
    <Card
      title={translate("Position")}
      step={props.step}
      set={props.set || position.mixed}
      onSet={(on) => (on ? props.onStartPointing() : props.onOff())}
      state={<ConcernedState names={heads.map((h) => h.name)} mixed={position.mixed} />}
      className="position-card"
    >
      {positions.length > 0 && live.read && (
        <div className="ss-positions">
          <p className="muted" title={props.step ? translate("The SoundSwitch project and venue the autoloop is sent to") : translate("The SoundSwitch project and venue the scene is sent to")}>
            {projectVenueLabel(live.read)}
          </p>
          {positions.length > 8 && (
            <input
              type="search"
              placeholder={translate("Filter {0} Positions", { 0: positions.length })}
              aria-label={translate("Filter Positions")}
              value={filter}
              onChange={(event) => setFilter(event.target.value)}
            />
          )}
          <ul className="position-list" aria-label={translate("SoundSwitch Positions")}>
            {shownPositions.map((p) => {
              const pressed = chosen?.id === p.id;
              const none = heads.every((h) => !holds(p.id, h.id));
              return (
                <li key={p.id}>
                  <button
                    ref={pressed ? pressedRef : undefined}
                    type="button"
                    aria-pressed={pressed}
                    title={pressed ? translate("Back to Thru") : none ? translate("It has no pan and tilt for the selected heads") : translate("Point the selected heads at this Position")}
                    onClick={() => props.onPosition(pressed ? null : { id: p.id, name: p.name })}
                  >
                    <span className="tag" style={{ background: css(p.color) }} />
                    {p.name}
                  </button>
                </li>
              );
            })}
          </ul>
          {shownPositions.length === 0 && <p className="muted">{translate("No Position by that name")}</p>}
        </div>
      )}
      {missing && chosen && <p className="note">{translate("{0} isn’t in this SoundSwitch project.", { 0: chosen.name })}</p>}
      {lacking.length > 0 && <p className="note">{translate("Not in this Position: {0}.", { 0: listText(lacking, "conjunction") })}</p>}
      {positions.length === 0 && !live.reading && (
        <p className="muted">{live.read ? translate("No Positions in this SoundSwitch project.") : translate("No SoundSwitch project found.")}</p>
      )}
      <div className="point-row">
        <button type="button" className="small" title={translate("Point the selected heads on the stage")} onClick={props.onStartPointing}>
          {props.anyPoint ? translate("Point Again") : translate("Point on Stage")}
        </button>
        {!chosen && props.aimText && <span className="muted">{props.aimText}</span>}
      </div>
      {heads.length > 1 && !chosen && (
        <div className="segmented spreads" role="group" aria-label={translate("Spread")}>
          {SPREADS.map((s) => (
            <button key={s.id} type="button" className="small" title={translate(s.description)} aria-pressed={props.arrangement === s.id} onClick={() => props.onArrangement(s.id)}>
              {translate(s.label)}
            </button>
          ))}
        </div>
      )}
    </Card>
  );
}

export interface MovementCardProps {
  step: boolean;
  heads: readonly { id: string; name: string }[];
  movement: Combined<Movement>;
  /** The first picked head's movement, for the controls when mixed. */
  first: Movement | null;
  shapesMixed: boolean;
  canFit: boolean;
  onSet(on: boolean): void;
  onChange(field: "shape" | "size" | "speed", value: number): void;
  onFit(): void;
}

export function MovementCard(props: MovementCardProps) {
  const { movement } = props;
  // The fitted movements show on the 3D stage, so the floor plan gives way first.
  const fit = () => {
    sceneSession.wantStage();
    props.onFit();
  };
  const value = movement.mixed ? props.first : movement.value;
  const set = movement.mixed || movement.value !== null;
  const text = (field: "size" | "speed") => (movement.mixed ? translate("Mixed") : value ? `${roundTo(value[field] * 100, 0)} %` : "–");
  const level = (field: "size" | "speed", label: string) => (
    <div className="movement-row">
      <span>{label}</span>
      <input
        type="range"
        min={0}
        max={100}
        step={1}
        aria-label={label}
        value={Math.round((value?.[field] ?? 0.5) * 100)}
        onChange={(event) => props.onChange(field, Number(event.target.value) / 100)}
      />
      <ValueField label={label} text={text(field)} value={value ? value[field] * 100 : null} mixed={movement.mixed} unit="%" min={0} max={100} onChange={(v) => props.onChange(field, v / 100)} />
    </div>
  );
  return (
    <Card
      title={translate("Movement")}
      step={props.step}
      set={set}
      onSet={props.onSet}
      state={<ConcernedState names={props.heads.map((h) => h.name)} mixed={movement.mixed} />}
      className="movement-card"
    >
      <div className="movement-row">
        <span>{translate("Shape")}</span>
        <select
          aria-label={translate("Shape")}
          value={props.shapesMixed ? "mixed" : String(value?.shape ?? 0)}
          onChange={(event) => props.onChange("shape", Number(event.target.value))}
        >
          {props.shapesMixed && (
            <option value="mixed" disabled>
              {translate("Mixed")}
            </option>
          )}
          {/* Shapes are named as SoundSwitch stores them, in every language. */}
          {MOVEMENT_SHAPES.map((name, i) => (
            <option key={name} value={i}>
              {name}
            </option>
          ))}
        </select>
      </div>
      {level("size", translate("Size"))}
      {level("speed", translate("Speed"))}
      {props.canFit && (
        <button type="button" className="small" title={translate("Make the movement small enough to stay within pan and tilt")} onClick={fit}>
          {translate("Fit")}
        </button>
      )}
    </Card>
  );
}
