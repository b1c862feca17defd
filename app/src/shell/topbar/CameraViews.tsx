// The stage's camera presets and the floor plan, as buttons and, for narrow bars, a select.
import { translatable, translate } from "../../base/i18n";
import { cameraPresets } from "../../render/cameras";

export interface CameraViewsProps {
  view: string;
  onView: (id: string) => void;
  plan: boolean;
  /** Shows or hides the floor plan; without it the plan is not offered. */
  onPlan?: (on: boolean) => void;
}

// The presets' labels as the catalogues know them.
const presetLabels: Record<string, string> = {
  front: translatable("Front"),
  wide: translatable("Wide"),
  top: translatable("Top"),
  side: translatable("Side"),
};
const presetLabel = (preset: { id: string; label: string }) => translate(presetLabels[preset.id] ?? preset.label);

export function CameraViews({ view, onView, plan, onPlan }: CameraViewsProps) {
  return (
    <div className="camera-views" data-drag-region>
      <div className="segmented camera-buttons">
        {cameraPresets.map((preset) => (
          <button
            key={preset.id}
            type="button"
            className="small"
            aria-pressed={!plan && view === preset.id}
            title={translate("{0} view ({1})", { 0: presetLabel(preset), 1: preset.key })}
            onClick={() => onView(preset.id)}
          >
            {presetLabel(preset)}
          </button>
        ))}
        {onPlan && (
          <button
            type="button"
            className="small"
            aria-pressed={plan}
            title={translate("The floor plan: the space from above, to scale (P)")}
            onClick={() => onPlan(!plan)}
          >
            2D
          </button>
        )}
      </div>
      <select
        className="camera-select"
        aria-label={translate("Camera view")}
        value={plan ? "plan" : view}
        onChange={(event) => (event.target.value === "plan" ? onPlan?.(true) : onView(event.target.value))}
      >
        {cameraPresets.map((preset) => (
          <option key={preset.id} value={preset.id}>
            {presetLabel(preset)}
          </option>
        ))}
        {onPlan && <option value="plan">{translate("Floor Plan")}</option>}
      </select>
    </div>
  );
}
