// The array dialog: a line or a grid of copies of one object, with the dialog's limits and
// the note of how many it makes; "Make Copies" only for 2 to 200 objects in all.
import { useRef, useState } from "react";
import { translate } from "../../base/i18n/translate";
import { ARRAY_LIMITS, arrayDefaults, arrayNote, makeArray, type ArraySettings } from "../../show/editing/arrays";
import { objectDisplayName } from "../../show/editing/planItems";
import type { ShowChange } from "../../show/document/editHistory";
import type { ShowObject } from "../../show/showDocument";
import { NumberField } from "./fields";
import { useFocusTrap } from "../../base/ui/focusTrap";
import { Sheet } from "../../base/ui/Sheet";

export interface ArrayDialogProps {
  object: ShowObject;
  onClose(): void;
  /** Makes the copies: one change of the show, one undo step. */
  onMake(change: ShowChange): void;
}

type Line = Extract<ArraySettings, { mode: "line" }>;
type Grid = Extract<ArraySettings, { mode: "grid" }>;

const [SPACING_MIN, SPACING_MAX] = ARRAY_LIMITS.spacing;
const [ANGLE_MIN, ANGLE_MAX] = ARRAY_LIMITS.angle;
const [SIDE_MIN, SIDE_MAX] = ARRAY_LIMITS.countOrSide;

export function ArrayDialog({ object, onClose, onMake }: ArrayDialogProps) {
  const defaults = useState(() => arrayDefaults(object))[0];
  const [mode, setMode] = useState<"line" | "grid">("line");
  const [line, setLine] = useState(defaults.line as Line);
  const [grid, setGrid] = useState(defaults.grid as Grid);
  const dialog = useRef<HTMLDivElement>(null);
  useFocusTrap(dialog);
  const settings: ArraySettings = mode === "line" ? line : grid;
  const note = arrayNote(settings);
  const setL = (fields: Partial<Line>) => setLine((held) => ({ ...held, ...fields }));
  const setG = (fields: Partial<Grid>) => setGrid((held) => ({ ...held, ...fields }));

  const title = translate("Array · {0}", { 0: objectDisplayName(object) });
  return (
    <Sheet label={title} onCancel={onClose} className="array-dialog">
      <div ref={dialog} className="array-dialog-body">
        <h3>{title}</h3>
        <div className="segmented">
          {(["line", "grid"] as const).map((m) => (
            <button key={m} type="button" className="small" aria-pressed={mode === m} onClick={() => setMode(m)}>
              {m === "line" ? translate("Line") : translate("Grid")}
            </button>
          ))}
        </div>
        {mode === "line" ? (
          <div className="array-fields">
            <NumberField label={translate("Count")} kind="whole" value={line.count} min={ARRAY_LIMITS.minTotal} max={ARRAY_LIMITS.maxTotal} step={1} onCommit={(count) => setL({ count })} />
            <NumberField label={translate("Spacing")} kind="length" value={line.spacing} min={SPACING_MIN} max={SPACING_MAX} step={0.05} onCommit={(spacing) => setL({ spacing })} />
            <NumberField label={translate("Direction")} kind="angle" value={line.angle} min={ANGLE_MIN} max={ANGLE_MAX} step={15} onCommit={(angle) => setL({ angle })} />
            <NumberField label={translate("Turn each")} kind="angle" value={line.turnStep} min={ANGLE_MIN} max={ANGLE_MAX} step={5} onCommit={(turnStep) => setL({ turnStep })} />
          </div>
        ) : (
          <div className="array-fields">
            <NumberField label={translate("Columns")} kind="whole" value={grid.cols} min={SIDE_MIN} max={SIDE_MAX} step={1} onCommit={(cols) => setG({ cols })} />
            <NumberField label={translate("Rows")} kind="whole" value={grid.rows} min={SIDE_MIN} max={SIDE_MAX} step={1} onCommit={(rows) => setG({ rows })} />
            <NumberField label={translate("Column gap")} kind="length" value={grid.spacingX} min={SPACING_MIN} max={SPACING_MAX} step={0.05} onCommit={(spacingX) => setG({ spacingX })} />
            <NumberField label={translate("Row gap")} kind="length" value={grid.spacingZ} min={SPACING_MIN} max={SPACING_MAX} step={0.05} onCommit={(spacingZ) => setG({ spacingZ })} />
          </div>
        )}
        <p className={note.ok ? "muted array-note" : "warn array-note"}>{note.text}</p>
        <div className="actions right">
          <button type="button" onClick={onClose}>
            {translate("Cancel")}
          </button>
          <button type="button" className="primary" disabled={!note.ok} onClick={() => onMake((s) => makeArray(s, object.id, settings))}>
            {translate("Make Copies")}
          </button>
        </div>
      </div>
    </Sheet>
  );
}