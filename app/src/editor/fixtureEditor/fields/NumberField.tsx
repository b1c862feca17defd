// A typed number with steppers, held within its bounds; a strict field applies what was
// typed only when it is left.
import { useRef } from "react";
import { translate } from "../../../base/i18n";
import { trimNumber } from "../../../base/units/units";
import { readFieldNumber, stepFieldNumber } from "../numberText";
import { FieldFrame } from "./FieldFrame";
import { useTypedText } from "./useTypedText";

export interface NumberFieldProps {
  label: string;
  /** null when several values differ: the field shows "Mixed" and an empty text is accepted. */
  value: number | null;
  min: number;
  max: number;
  step?: number;
  decimals?: number;
  unit?: string;
  strict?: boolean;
  compact?: boolean;
  initial?: string;
  title?: string;
  disabled?: boolean;
  onValue(value: number): void;
}

export function NumberField({ label, value, min, max, step = 1, decimals = 0, unit, strict = false, compact, initial, title, disabled, onValue }: NumberFieldProps) {
  const mixed = value === null;
  // Steps of a held stepper follow each other before the new value comes back in.
  const current = useRef(value);
  current.current = value;
  const stepBy = (direction: 1 | -1): void => {
    const from = current.current ?? min;
    const next = stepFieldNumber(from, step, direction, min, max, decimals);
    current.current = next;
    onValue(next);
  };
  const typed = useTypedText<number | null>({
    shown: value === null ? "" : trimNumber(value, decimals),
    read: (text) => readFieldNumber(text, min, max, decimals, mixed),
    strict,
    invalidText: translate("Enter a number from {0} to {1}.", { 0: trimNumber(min, decimals), 1: trimNumber(max, decimals) }),
    onValue: (read) => {
      if (read !== null && read !== value) onValue(read);
    },
    onArrow: (direction) => stepBy(direction),
  });
  return (
    <FieldFrame
      label={label}
      initial={initial}
      compact={compact}
      title={title}
      unit={unit}
      disabled={disabled}
      input={{ ...typed.inputProps, placeholder: mixed ? translate("Mixed") : undefined }}
      error={typed.error}
      onStep={(direction) => {
        typed.clear();
        stepBy(direction);
      }}
    />
  );
}
