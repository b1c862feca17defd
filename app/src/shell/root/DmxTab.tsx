// The dock's DMX tab: a universe to choose, and its channels live.
import { translate } from "../../base/i18n";
import { DmxMonitor } from "../dock/DmxMonitor";
import { universeName } from "../../base/units/formats";
import type { ChannelSpan } from "./dmxDock";

export interface DmxTabProps {
  universes: readonly number[];
  universe: number | null;
  onUniverse: (portAddress: number) => void;
  highlight: ChannelSpan | null;
  names: ReadonlyMap<number, string> | null;
}

export function DmxTab({ universes, universe, onUniverse, highlight, names }: DmxTabProps) {
  const none = universes.length === 0;
  return (
    <div className="dmx-tab">
      <label className="dmx-universe">
        <span className="muted">{translate("Universe")}</span>
        <select
          aria-label={translate("Universe")}
          disabled={none}
          value={none || universe === null ? "" : String(universe)}
          onChange={(event) => onUniverse(Number(event.target.value))}
        >
          {none && <option value="">{translate("No DMX yet")}</option>}
          {universes.map((p) => (
            <option key={p} value={p}>
              {universeName(p)}
            </option>
          ))}
        </select>
      </label>
      <DmxMonitor portAddress={universe} highlight={highlight} names={names} />
    </div>
  );
}
