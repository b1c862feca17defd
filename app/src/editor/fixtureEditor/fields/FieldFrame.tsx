// The frame of the editor's typed fields: the label (or a compact field's initial), the
// text box between "Decrease" and "Increase" steppers, its unit, and the error under it.
import { type InputHTMLAttributes, useId } from "react";
import { translate } from "../../../base/i18n";
import { useHoldRepeat } from "./useHoldRepeat";
import "./fields.css";

export interface FieldFrameProps {
  label: string;
  /** Shown instead of the label in a compact field. */
  initial?: string;
  compact?: boolean;
  title?: string;
  unit?: string;
  disabled?: boolean;
  input: InputHTMLAttributes<HTMLInputElement>;
  error?: { id: string; text: string };
  onStep(direction: 1 | -1): void;
}

function Stepper({ label, direction, disabled, onStep }: { label: string; direction: 1 | -1; disabled?: boolean; onStep(direction: 1 | -1): void }) {
  const hold = useHoldRepeat(() => onStep(direction));
  return (
    <button
      type="button"
      className="field-stepper"
      tabIndex={-1}
      disabled={disabled}
      aria-label={direction < 0 ? translate("Decrease {0}", { 0: label }) : translate("Increase {0}", { 0: label })}
      onPointerDown={(event) => {
        if (event.button !== 0) return;
        event.preventDefault(); // the text box keeps the focus
        event.currentTarget.setPointerCapture?.(event.pointerId);
        hold.start();
      }}
      onPointerUp={hold.stop}
      onPointerCancel={hold.stop}
      onLostPointerCapture={hold.stop}
      onClick={(event) => {
        if (event.detail === 0) onStep(direction); // a key press on the button, not the pointer
      }}
    >
      {direction < 0 ? "−" : "+"}
    </button>
  );
}

export function FieldFrame({ label, initial, compact, title, unit, disabled, input, error, onStep }: FieldFrameProps) {
  const id = useId();
  return (
    <div className={compact ? "typed-field compact" : "typed-field"} title={title ?? (compact ? label : undefined)}>
      <label htmlFor={id} className="label">
        {compact ? (initial ?? label.charAt(0)) : label}
      </label>
      <div className="typed-field-box">
        <Stepper label={label} direction={-1} disabled={disabled} onStep={onStep} />
        <input {...input} id={id} inputMode="decimal" disabled={disabled} aria-label={compact ? label : undefined} spellCheck={false} />
        {unit && <span className="typed-field-unit">{unit}</span>}
        <Stepper label={label} direction={1} disabled={disabled} onStep={onStep} />
      </div>
      {error && (
        <span className="typed-field-error" id={error.id} role="alert">
          {error.text}
        </span>
      )}
    </div>
  );
}
