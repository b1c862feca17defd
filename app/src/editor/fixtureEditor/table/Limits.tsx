// The strobe and built-in-program limits of a mode: two-part bars whose edge says where
// the channel stops doing nothing, and the fastest strobe rate.
import { translate } from "../../../base/i18n";
import type { Mode } from "../../../library/profile";
import { NumberField } from "../fields/NumberField";
import { EDGE_KEY_STEPS } from "../ranges";
import { FASTEST_STROBE_BOUNDS, STROBE_EDGE_BOUNDS, strobeHzOf, strobeOffMaxOf, withFastestStrobe, type OwnStrobe } from "../limits";

function TwoPartBar({ label, first, second, edge, bounds, onEdge }: { label: string; first: string; second: string; edge: number; bounds: [number, number]; onEdge?(value: number): void }) {
  const clamp = (v: number): number => Math.max(bounds[0], Math.min(bounds[1], v));
  return (
    <div className="range-bar-box">
      <div className="range-bar" role="group" aria-label={label}>
        <div className="range-part-box" style={{ flexGrow: Math.max(1, edge + 1) }}>
          <span className="range-part kind-closed">
            <span>{first}</span>
            <span className="range-values">{edge >= 0 ? `0–${edge}` : ""}</span>
          </span>
          <span
            className="range-edge"
            role="slider"
            tabIndex={onEdge ? 0 : -1}
            aria-disabled={!onEdge}
            aria-label={translate("End of {0}", { 0: first })}
            aria-valuemin={bounds[0]}
            aria-valuemax={bounds[1]}
            aria-valuenow={edge}
            onKeyDown={(event) => {
              const step = EDGE_KEY_STEPS[event.key];
              if (step === undefined || !onEdge) return;
              event.preventDefault();
              onEdge(clamp(edge + step));
            }}
          />
        </div>
        <div className="range-part-box" style={{ flexGrow: 255 - edge }}>
          <span className="range-part kind-strobe">
            <span>{second}</span>
            <span className="range-values">{`${edge + 1}–255`}</span>
          </span>
        </div>
      </div>
    </div>
  );
}

export function StrobeLimits({ mode, own, onMode }: { mode: Mode; own?: OwnStrobe; onMode(changes: Partial<Mode>): void }) {
  const edge = strobeOffMaxOf(mode, own);
  const hz = strobeHzOf(mode, own);
  const ownEdge = own?.strobeOffMax !== undefined;
  const ownHz = own?.strobeHz !== undefined;
  return (
    <div className="strobe-limits">
      <TwoPartBar
        label={translate("Strobe")}
        first={translate("Nothing")}
        second={translate("Strobe, slow → fast")}
        edge={edge}
        bounds={STROBE_EDGE_BOUNDS}
        onEdge={ownEdge ? undefined : (strobeOffMax) => onMode({ strobeOffMax })}
      />
      <NumberField
        label={translate("Fastest strobe")}
        value={hz[1]}
        min={FASTEST_STROBE_BOUNDS[0]}
        max={FASTEST_STROBE_BOUNDS[1]}
        unit="Hz"
        disabled={ownHz}
        strict
        onValue={(fastest) => onMode({ strobeHz: withFastestStrobe(hz, fastest) })}
      />
    </div>
  );
}

export function ProgramLimits({ mode, fallback, onMode }: { mode: Mode; fallback: number; onMode(changes: Partial<Mode>): void }) {
  return (
    <TwoPartBar
      label={translate("Built-in programs")}
      first={translate("Off")}
      second={translate("Its own programs")}
      edge={mode.programOffMax ?? fallback}
      bounds={[0, 255]}
      onEdge={(programOffMax) => onMode({ programOffMax })}
    />
  );
}
