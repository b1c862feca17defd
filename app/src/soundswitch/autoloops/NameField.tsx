// A name field that commits each change as it is typed, follows the stored name when that
// changes, shows the stored name again when left, and is left with Enter.
import { useEffect, useState } from "react";

export interface NameFieldProps {
  label: string;
  name: string;
  placeholder?: string;
  /** Whether a blank text is committed too (a step's name may be empty; an autoloop's not). */
  allowBlank: boolean;
  onName(name: string): void;
}

export function NameField({ label, name, placeholder, allowBlank, onName }: NameFieldProps) {
  const [text, setText] = useState(name);
  useEffect(() => setText(name), [name]);
  return (
    <input
      type="text"
      className="loop-name-field"
      aria-label={label}
      placeholder={placeholder}
      value={text}
      onChange={(event) => {
        const value = event.target.value;
        setText(value);
        if (allowBlank || value.trim() !== "") onName(value);
      }}
      onBlur={() => setText(name)}
      onKeyDown={(event) => {
        if (event.key === "Enter") {
          event.preventDefault();
          event.currentTarget.blur();
        }
      }}
    />
  );
}
