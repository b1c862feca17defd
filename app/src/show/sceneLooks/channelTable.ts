// Which of a fixture's channels SoundSwitch drives, and with which of its attribute ids,
// read from the paired venue light's profile. The players set only what SoundSwitch would,
// so a preview shows what SoundSwitch will play. Without a paired venue there are no tables.

/** SoundSwitch attribute ids this program relies on. */
export const SS_INTENSITY = 1;
export const SS_COLOR_WHEEL = 2;
export const SS_PAN = 3;
export const SS_TILT = 4;
export const SS_RED = 14;
export const SS_GREEN = 15;
export const SS_BLUE = 16;
export const SS_STROBE = 41;
/** A range action that marks a strobe-speed range. */
export const SS_STROBE_SPEED_ACTION = 46;

export interface AttributeRange {
  from: number;
  to: number;
  action: number;
}

/** One attribute of a SoundSwitch profile mode; offsets are 0-based within the light's channels. */
export interface TableAttribute {
  cell: number;
  id: number;
  channel: number;
  fine: number | null;
  from: number;
  to: number;
  ranges: AttributeRange[];
}

export interface ChannelTable {
  attributes: TableAttribute[];
  /** Channel offset to the attributes on it (an attribute is listed under its fine channel too). */
  byChannel: Map<number, TableAttribute[]>;
  /** The profile mode's attribute list was read whole. */
  complete: boolean;
  invert: { pan: boolean; tilt: boolean } | null;
}

/** Channel tables by show fixture id. */
export type ChannelTables = ReadonlyMap<string, ChannelTable>;

export function channelTable(attributes: TableAttribute[], complete: boolean, invert: ChannelTable["invert"]): ChannelTable {
  const byChannel = new Map<number, TableAttribute[]>();
  const add = (channel: number, a: TableAttribute): void => {
    const list = byChannel.get(channel);
    if (list) list.push(a);
    else byChannel.set(channel, [a]);
  };
  for (const a of attributes) {
    add(a.channel, a);
    if (a.fine !== null) add(a.fine, a);
  }
  return { attributes, byChannel, complete, invert };
}

/** Whether one of the ids drives the channel: null when the table cannot tell. */
export function drivenBy(table: ChannelTable, channel: number, ids: readonly number[]): boolean | null {
  const on = table.byChannel.get(channel);
  if (on && on.length > 0) return on.some((a) => ids.includes(a.id));
  return table.complete ? false : null;
}

const SLOT_IDS: Readonly<Record<string, readonly number[]>> = {
  dimmer: [SS_INTENSITY, SS_STROBE],
  dimmerFine: [SS_INTENSITY],
  red: [SS_RED, SS_GREEN, SS_BLUE],
  green: [SS_RED, SS_GREEN, SS_BLUE],
  blue: [SS_RED, SS_GREEN, SS_BLUE],
  strobe: [SS_STROBE],
  shutter: [SS_STROBE],
  pan: [SS_PAN],
  panFine: [SS_PAN],
  tilt: [SS_TILT],
  tiltFine: [SS_TILT],
  colorWheel: [SS_COLOR_WHEEL],
};

/** Whether SoundSwitch drives the channel for that slot attribute; false means the players leave it alone. */
export function drivesSlot(table: ChannelTable, channel: number, attr: string): boolean | null {
  const ids = SLOT_IDS[attr];
  if (ids && Object.prototype.hasOwnProperty.call(SLOT_IDS, attr)) return drivenBy(table, channel, ids);
  const on = table.byChannel.get(channel);
  return (on && on.length > 0) || !table.complete ? null : false;
}

/** The first attribute of that id on the channel. */
export function attributeOn(table: ChannelTable | null | undefined, channel: number, id: number): TableAttribute | undefined {
  return table?.byChannel.get(channel)?.find((a) => a.id === id);
}

/** The strobe-speed span of an attribute: its own span without ranges, else its one distinct strobe-speed range. */
export function strobeRangeOf(attribute: TableAttribute): { from: number; to: number } | undefined {
  if (attribute.ranges.length === 0) return { from: attribute.from, to: attribute.to };
  const spans = new Map<string, { from: number; to: number }>();
  for (const r of attribute.ranges) {
    if (r.action === SS_STROBE_SPEED_ACTION) spans.set(`${r.from}:${r.to}`, { from: r.from, to: r.to });
  }
  return spans.size === 1 ? [...spans.values()][0] : undefined;
}
