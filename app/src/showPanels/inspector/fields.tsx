// The inspector's fields. A field shows the stored value until it is focused; what is typed
// commits as it goes when it reads as a value inside the limits (the caller's merge key makes
// the keystrokes one undo step), and is clamped or dropped when the field is left. Dragging a
// number field's label sideways steps its value, one gesture, one undo step.
import { useId, useRef, useState, type ReactNode } from "react";
import { useUnits } from "../../base/units/units";
import { fieldText, readField, steppedValue, type FieldKind } from "./fieldValues";

// Pixels of a label drag per step.
const DRAG_PX_PER_STEP = 4;

export interface NumberFieldProps {
  label: string;
  /** null when several items differ: the field shows blank. */
  value: number | null;
  min: number;
  max: number;
  step: number;
  kind: FieldKind;
  disabled?: boolean;
  title?: string;
  onCommit(value: number, gesture: boolean): void;
}

export function NumberField({ label, value, min, max, step, kind, disabled, title, onCommit }: NumberFieldProps) {
  const units = useUnits();
  const id = useId();
  const [draft, setDraft] = useState<string | null>(null);
  const drag = useRef<{ x: number; start: number; steps: number } | null>(null);
  const cancelled = useRef(false);
  const dragged = useRef(false);
  const shown = draft ?? (value === null ? "" : fieldText(value, kind, units));

  const finish = (text: string) => {
    const read = readField(text, kind, units, min, max, true);
    if (read !== null && read !== value) onCommit(read, false);
    setDraft(null);
  };

  return (
    <div className="field inspector-field" title={title}>
      <label
        htmlFor={id}
        className={disabled ? undefined : "scrub"}
        onPointerDown={(event) => {
          if (disabled || value === null || event.button !== 0) return;
          event.currentTarget.setPointerCapture(event.pointerId);
          drag.current = { x: event.clientX, start: value, steps: 0 };
        }}
        onPointerMove={(event) => {
          const held = drag.current;
          if (!held) return;
          const steps = Math.round((event.clientX - held.x) / DRAG_PX_PER_STEP);
          if (steps === held.steps) return;
          held.steps = steps;
          onCommit(steppedValue(held.start, steps, step, min, max), true);
        }}
        onPointerUp={() => {
          dragged.current = (drag.current?.steps ?? 0) !== 0;
          drag.current = null;
        }}
        onPointerCancel={() => (drag.current = null)}
        // A drag ends without focusing the field, so the editor's keys still work.
        onClick={(event) => {
          if (dragged.current) event.preventDefault();
          dragged.current = false;
        }}
      >
        {label}
      </label>
      <input
        id={id}
        type="text"
        inputMode="decimal"
        disabled={disabled}
        value={shown}
        onFocus={() => setDraft(shown)}
        onChange={(event) => {
          setDraft(event.target.value);
          const read = readField(event.target.value, kind, units, min, max, false);
          if (read !== null && read !== value) onCommit(read, false);
        }}
        onBlur={(event) => {
          if (cancelled.current) setDraft(null);
          else finish(event.target.value);
          cancelled.current = false;
        }}
        onKeyDown={(event) => {
          if (event.key === "Enter") finish(event.currentTarget.value);
          if (event.key === "Escape") {
            cancelled.current = true;
            event.currentTarget.blur();
          }
          if ((event.key === "ArrowUp" || event.key === "ArrowDown") && value !== null) {
            event.preventDefault();
            const next = steppedValue(value, event.key === "ArrowUp" ? 1 : -1, step, min, max);
            setDraft(fieldText(next, kind, units));
            onCommit(next, false);
          }
        }}
      />
    </div>
  );
}

export interface TextFieldProps {
  label: string;
  value: string;
  placeholder?: string;
  /** Called for every keystroke that leaves the text not blank. */
  onCommit(value: string): void;
}

/** A name: each keystroke commits unless the text is blank; leaving the field shows the stored text. */
export function TextField({ label, value, placeholder, onCommit }: TextFieldProps) {
  const id = useId();
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <div className="field inspector-field wide">
      <label htmlFor={id}>{label}</label>
      <input
        id={id}
        type="text"
        value={draft ?? value}
        placeholder={placeholder}
        onFocus={() => setDraft(value)}
        onChange={(event) => {
          setDraft(event.target.value);
          if (event.target.value.trim() !== "" && event.target.value !== value) onCommit(event.target.value);
        }}
        onBlur={() => setDraft(null)}
        onKeyDown={(event) => {
          if (event.key === "Enter" || event.key === "Escape") event.currentTarget.blur();
        }}
      />
    </div>
  );
}

export interface ChoiceFieldProps {
  label: string;
  value: string;
  options: readonly { value: string; label: string }[];
  disabled?: boolean;
  title?: string;
  onChange(value: string): void;
}

export function ChoiceField({ label, value, options, disabled, title, onChange }: ChoiceFieldProps) {
  const id = useId();
  return (
    <div className="field inspector-field wide" title={title}>
      <label htmlFor={id}>{label}</label>
      <select id={id} value={value} disabled={disabled} onChange={(event) => onChange(event.target.value)}>
        {options.map((o) => (
          <option key={o.value} value={o.value}>
            {o.label}
          </option>
        ))}
      </select>
    </div>
  );
}

export function CheckField({ label, checked, title, disabled, onChange }: { label: string; checked: boolean; title?: string; disabled?: boolean; onChange(on: boolean): void }) {
  return (
    <label className="inspector-check" title={title}>
      <input type="checkbox" checked={checked} disabled={disabled} onChange={(event) => onChange(event.target.checked)} />
      <span>{label}</span>
    </label>
  );
}

export function Section({ title, children }: { title?: string; children: ReactNode }) {
  return (
    <section className="inspector-section">
      {title && <h4>{title}</h4>}
      {children}
    </section>
  );
}
