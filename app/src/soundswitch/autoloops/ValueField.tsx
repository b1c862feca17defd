// A value shown as text that turns into a field on a click: typed numbers are rounded and
// clamped, the arrow keys step (ten steps with Shift), Enter applies, Escape leaves it be.
import { useRef, useState, type KeyboardEvent } from "react";
import { translate } from "../../base/i18n";
import { parseValue, roundTo, steppedValue, type ValueRange } from "./valueText";

export interface ValueFieldProps {
  label: string;
  /** What the button shows at rest. */
  text: string;
  value: number | null;
  mixed?: boolean;
  unit?: string;
  min: number;
  max: number;
  decimals?: number;
  step?: number;
  onChange(value: number): void;
}

export function ValueField(props: ValueFieldProps) {
  const { label, text, value, mixed = false, min, max, decimals = 0, step = 1 } = props;
  const range: ValueRange = { min, max, decimals };
  const [typing, setTyping] = useState<string | null>(null);
  const button = useRef<HTMLButtonElement>(null);
  const done = useRef(false);

  const apply = (typed: string) => {
    const parsed = parseValue(typed, range);
    if (parsed === null) return;
    if (!mixed && value !== null && parsed === roundTo(value, decimals)) return;
    props.onChange(parsed);
  };
  const leave = (typed: string | null, giveFocus: boolean) => {
    if (done.current) return;
    done.current = true;
    if (typed !== null) apply(typed);
    setTyping(null);
    if (giveFocus) requestAnimationFrame(() => button.current?.focus());
  };
  const onKey = (event: KeyboardEvent<HTMLInputElement>) => {
    event.stopPropagation();
    const typed = event.currentTarget.value;
    if (event.key === "Enter") {
      event.preventDefault();
      leave(typed, true);
    } else if (event.key === "Escape") {
      event.preventDefault();
      leave(null, true);
    } else if (event.key === "ArrowUp" || event.key === "ArrowDown") {
      event.preventDefault();
      const steps = (event.key === "ArrowUp" ? 1 : -1) * (event.shiftKey ? 10 : 1);
      const next = steppedValue(typed, value, range, step, steps);
      const shown = next.toFixed(decimals);
      event.currentTarget.value = shown;
      apply(shown);
    }
  };

  if (typing !== null) {
    const width = Math.max(3, typing.length) + 0.5;
    return (
      <input
        className="value-field editing"
        type="text"
        inputMode="decimal"
        role="spinbutton"
        aria-label={label}
        aria-valuemin={min}
        aria-valuemax={max}
        aria-valuenow={value ?? undefined}
        defaultValue={typing}
        placeholder={mixed ? translate("Mixed") : undefined}
        style={{ width: `${width}ch` }}
        autoFocus
        onFocus={(event) => event.currentTarget.select()}
        onKeyDown={onKey}
        onBlur={(event) => leave(event.currentTarget.value, false)}
      />
    );
  }
  return (
    <button
      ref={button}
      type="button"
      className={["value-field", mixed && "mixed"].filter(Boolean).join(" ")}
      aria-label={`${label} ${text}`}
      title={translate("Click to type a value")}
      data-mixed={mixed ? "true" : undefined}
      onClick={() => {
        done.current = false;
        setTyping(mixed || value === null ? "" : roundTo(value, decimals).toFixed(decimals));
      }}
    >
      {text}
    </button>
  );
}
