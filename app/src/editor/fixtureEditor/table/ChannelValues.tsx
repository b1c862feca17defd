// The values cell of a channel row: the editor of its range table, its strobe or program
// limit, or a line that says what its values do.
import { translate } from "../../../base/i18n";
import type { Block, FixtureProfile, Mode, RangeTable, TableMap, Wheel } from "../../../library/profile";
import { blockCategory } from "../channelChoices";
import { defaultProgramOffMax } from "../limits";
import { tableKinds, tableTitle } from "../rangeKinds";
import { blockUnit, channelKind, type TableRef } from "../rows";
import { ProgramLimits, StrobeLimits } from "./Limits";
import { RangeBar } from "./RangeBar";
import { WheelEditor } from "./WheelEditor";

export interface ChannelValuesProps {
  draft: FixtureProfile;
  mode: Mode;
  block: Block;
  name: string;
  /** Changes the newest draft (a row may have been drawn from an older one). */
  onProfile(change: ProfileChange): void;
  onMode(changes: Partial<Mode>): void;
}

export type ProfileChange = (draft: FixtureProfile) => FixtureProfile;

const PAN_DEG = 540;
const TILT_DEG = 270;

function TableEditor({ draft, block, table, onProfile }: { draft: FixtureProfile; block: Block; table: TableRef; onProfile(change: ProfileChange): void }) {
  const title = translate(tableTitle(table.key));
  // A light's own table in a bar is shown as it is.
  const unit = table.unit === undefined ? undefined : blockUnit(draft, block);
  const source = unit ?? draft;
  if (table.group === "wheels") {
    const wheel = source.wheels?.[table.key];
    if (!wheel) return null;
    if (unit) return <RangeBar label={title} ranges={wheel.ranges} kinds={[]} slots={wheel.slots} />;
    const setWheel = (next: Wheel): void => onProfile((latest) => ({ ...latest, wheels: { ...latest.wheels, [table.key]: next } }));
    return <WheelEditor label={title} name={table.key} wheel={wheel} onChange={setWheel} />;
  }
  const ranges = (source[table.group] as TableMap | undefined)?.[table.key];
  if (!ranges) return null;
  const setRanges = (next: RangeTable): void => onProfile((latest) => ({ ...latest, [table.group]: { ...latest[table.group], [table.key]: next } }));
  return <RangeBar label={title} ranges={ranges} kinds={tableKinds(table.group, table.key)} onChange={unit ? undefined : setRanges} />;
}

export function ChannelValues({ draft, mode, block, name, onProfile, onMode }: ChannelValuesProps) {
  const kind = channelKind(draft, block, name);
  const unit = blockUnit(draft, block);
  const physical = unit?.physical ?? draft.physical;
  switch (kind.kind) {
    case "table":
      return <TableEditor draft={draft} block={block} table={kind.table} onProfile={onProfile} />;
    case "fixed": {
      const ranges = block.shutter?.[name] ?? [];
      return <RangeBar label={translate(tableTitle(`head.${name}`))} ranges={ranges} kinds={[]} />;
    }
    case "strobe":
      return <StrobeLimits mode={mode} own={kind.own} onMode={onMode} />;
    case "program":
      return <ProgramLimits mode={mode} fallback={defaultProgramOffMax(blockCategory(draft, block))} onMode={onMode} />;
    case "level":
      return <span className="values-text">{translate("0 off → 255 full")}</span>;
    case "movement":
      if (name === "pan") return <span className="values-text">{translate("Turns {0}° from 0 to 255", { 0: physical?.panDeg ?? PAN_DEG })}</span>;
      if (name === "tilt") return <span className="values-text">{translate("Tilts {0}° from 0 to 255", { 0: physical?.tiltDeg ?? TILT_DEG })}</span>;
      return <span className="values-text">{translate("Finer steps of the channel before it")}</span>;
    case "drawn":
      return <span className="values-text">{translate("Shown in 3D from 0 to 255")}</span>;
    case "not-drawn":
      return <span className="values-text muted">{translate("Not drawn in 3D · keeps the channels after it in place")}</span>;
  }
}
