// Stand-in until the scene editor's value field lands: a plain number input with the same
// props, rounding and clamping what is typed.
export interface ValueFieldProps {
  label: string;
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
  const scale = 10 ** (props.decimals ?? 0);
  return (
    <input
      type="text"
      aria-label={props.label}
      defaultValue={props.value ?? ""}
      key={props.text}
      onKeyDown={(event) => {
        if (event.key !== "Enter") return;
        const value = Number(event.currentTarget.value.replace(",", ".").replace(/[%s\s]/gi, ""));
        if (Number.isFinite(value)) props.onChange(Math.max(props.min, Math.min(props.max, Math.round(value * scale) / scale)));
      }}
    />
  );
}
