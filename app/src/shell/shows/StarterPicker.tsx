// The starters a new show can begin from, each with a plan of its room from above.
import { translate } from "../../base/i18n";
import type { ShowObject } from "../../show/showDocument";
import type { FloorBounds, StarterCatalogue } from "../../show/starterTypes";
import "./shows.css";

export interface StarterPickerProps {
  catalogue: StarterCatalogue;
  value: string;
  onChange: (id: string) => void;
  label?: string;
}

export function StarterPicker({ catalogue, value, onChange, label }: StarterPickerProps) {
  return (
    <div className="starter-picker" role="radiogroup" aria-label={label ?? translate("Start from")}>
      {catalogue.starters.map((starter) => {
        const { floor, objects } = catalogue.plan(starter.id);
        return (
          <button
            key={starter.id}
            type="button"
            role="radio"
            aria-checked={starter.id === value}
            className="starter"
            onClick={() => onChange(starter.id)}
          >
            <RoomPlan floor={floor} objects={objects} footprint={catalogue.objectFootprint} />
            <strong>{translate(starter.label)}</strong>
            <span className="muted">{translate(starter.spaceName)}</span>
          </button>
        );
      })}
    </div>
  );
}

const MARGIN_M = 0.5;
const round = (v: number) => Math.round(v * 1000) / 1000;

function RoomPlan({ floor, objects, footprint }: { floor: FloorBounds; objects: readonly ShowObject[]; footprint: StarterCatalogue["objectFootprint"] }) {
  const { halfWidth, backZ, frontZ } = floor;
  const viewBox = [-halfWidth - MARGIN_M, backZ - MARGIN_M, 2 * (halfWidth + MARGIN_M), frontZ - backZ + 2 * MARGIN_M].map(round).join(" ");
  return (
    <svg className="room-plan" viewBox={viewBox} aria-hidden="true" focusable="false">
      <rect className="room-floor" x={-halfWidth} y={backZ} width={2 * halfWidth} height={frontZ - backZ} rx={0.3} ry={0.3} />
      {objects.map((object) => {
        const size = footprint(object);
        if (!size) return null;
        const [x, , z] = object.position;
        if (object.kind === "table" || object.kind === "cocktail-table") {
          return <circle key={object.id} className="room-object" cx={x} cy={z} r={size.halfWidth} />;
        }
        const turn = -(object.rotation[1] ?? 0);
        return (
          <rect
            key={object.id}
            className="room-object"
            x={x - size.halfWidth}
            y={z - size.halfDepth}
            width={2 * size.halfWidth}
            height={2 * size.halfDepth}
            transform={`rotate(${round(turn)} ${round(x)} ${round(z)})`}
          />
        );
      })}
    </svg>
  );
}
