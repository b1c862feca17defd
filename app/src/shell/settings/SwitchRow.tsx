// One labelled on/off switch.
export interface SwitchRowProps {
  label: string;
  checked: boolean;
  disabled?: boolean;
  title?: string;
  onChange(checked: boolean): void;
}

export function SwitchRow({ label, checked, disabled, title, onChange }: SwitchRowProps) {
  return (
    <label className="fr switch-row" title={title}>
      <span>{label}</span>
      <input type="checkbox" role="switch" className="switch" checked={checked} disabled={disabled} onChange={(event) => onChange(event.target.checked)} />
    </label>
  );
}
