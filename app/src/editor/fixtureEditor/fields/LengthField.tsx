// A length typed in the user's unit system: metres in metric, feet and inches in
// imperial; stored in metres.
import { useRef } from "react";
import { translate } from "../../../base/i18n";
import { clampLength, formatFeetInches, formatLength, nudgeSteps, parseLength, trimNumber, useUnits } from "../../../base/units/units";
import { stepFieldNumber } from "../numberText";
import { FieldFrame } from "./FieldFrame";
import { useTypedText } from "./useTypedText";

const METRIC_STEP = 0.05;

export interface LengthFieldProps {
  label: string;
  /** Metres. */
  value: number;
  min: number;
  max: number;
  strict?: boolean;
  compact?: boolean;
  initial?: string;
  title?: string;
  disabled?: boolean;
  onValue(metres: number): void;
}

export function LengthField({ label, value, min, max, strict = false, compact, initial, title, disabled, onValue }: LengthFieldProps) {
  const units = useUnits();
  const metric = units === "metric";
  const current = useRef(value);
  current.current = value;
  const stepBy = (direction: 1 | -1, size: number): void => {
    const next = stepFieldNumber(current.current, size, direction, min, max, metric ? 3 : 6);
    current.current = next;
    onValue(next);
  };
  const nudge = nudgeSteps(units);
  const typed = useTypedText<number>({
    shown: metric ? trimNumber(value, 2) : formatFeetInches(value),
    read: (text) => {
      const metres = parseLength(text, units);
      const held = metres === null ? null : clampLength(metres, min, max);
      return held === null ? { ok: false } : { ok: true, value: held };
    },
    strict,
    invalidText: translate("Enter a length from {0} to {1}.", { 0: formatLength(min, units), 1: formatLength(max, units) }),
    onValue: (metres) => {
      if (metres !== value) onValue(metres);
    },
    onArrow: (direction, large) => stepBy(direction, large ? nudge.large : nudge.small),
  });
  return (
    <FieldFrame
      label={label}
      initial={initial}
      compact={compact}
      title={title}
      unit={metric ? "m" : undefined}
      disabled={disabled}
      input={typed.inputProps}
      error={typed.error}
      onStep={(direction) => {
        typed.clear();
        stepBy(direction, metric ? METRIC_STEP : nudge.small);
      }}
    />
  );
}
