// What opens a closed dimmer or shutter when a colour is picked in the tester.
import type { RangeTable } from "../../../library/profile";
import { findRange } from "../../../library/shutter";
import { rangeGroups } from "./TablePicker";

/**
 * The value that opens a dimmer or strobe channel, or undefined when it lets light through
 * already. With a table: a value in a `closed` range, or at the bottom of a `dim` range, goes
 * to the start of the table's `open` group (else the top of its `dim` group). Without one:
 * a dimmer at 0 goes to 255.
 */
export function openedValue(table: RangeTable | undefined, attr: string, value: number): number | undefined {
  if (!table) return attr === "dimmer" && value === 0 ? 255 : undefined;
  const range = findRange(table, value);
  const closed = range?.kind === "closed" || (range?.kind === "dim" && value === range.from);
  if (!closed) return undefined;
  const groups = rangeGroups(table);
  const open = groups.find((g) => g.kind === "open");
  if (open) return open.from;
  return groups.find((g) => g.kind === "dim")?.to;
}
