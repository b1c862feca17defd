// Range tables the editor adds for channels that need one, and drops once no channel
// uses them, so a draft always decodes and a saved fixture carries nothing stale.
import { DERBY_MOTOR, HEAD_SHUTTER, STROBE_OFF_MAX } from "../../library/builtin/common";
import type { Block, FixtureProfile, RangeTable, TableMap, Wheel } from "../../library/profile";
import { blockCategory, isMovingHead } from "./channelChoices";

const RING_SHUTTER: RangeTable = [{ from: 0, to: 255, kind: "open" }];
const INDEX_TABLE: RangeTable = [{ from: 0, to: 255, kind: "index", deg: [0, 360] }];
const PRISM_TABLE: RangeTable = [
  { from: 0, to: 127, kind: "out" },
  { from: 128, to: 255, kind: "spin", rpm: [1, 20] },
];
const OPEN_WHEEL: Wheel = { slots: [{ name: "Open" }], ranges: [{ from: 0, to: 255, kind: "slot", slot: 0 }] };
const COLOUR_WHEEL: Wheel = { slots: [{ name: "Open", hex: "#ffffff" }], ranges: [{ from: 0, to: 255, kind: "slot", slot: 0 }] };
const PRESET_WHEEL: Wheel = {
  slots: [
    { name: "Off", mix: [] },
    { name: "Red", hex: "#ff0000" },
  ],
  ranges: [
    { from: 0, to: 127, kind: "slot", slot: 0 },
    { from: 128, to: 255, kind: "slot", slot: 1 },
  ],
};
const DEFAULT_WHEELS: Readonly<Record<string, Wheel>> = { colorWheel: COLOUR_WHEEL, gobo: OPEN_WHEEL, rotatingGobo: OPEN_WHEEL };
const DEFAULT_ROTATIONS: Readonly<Record<string, RangeTable>> = { goboRotation: INDEX_TABLE, prism: PRISM_TABLE, mirror: INDEX_TABLE };
const DERBY_PRESET = /^derbyColor\d*$/;

const allBlocks = (profile: FixtureProfile): Block[] => profile.modes.flatMap((m) => m.blocks);

/** The profile with the default tables its channels need and a strobe limit where none is set. */
export function completeProfile<P extends FixtureProfile>(profile: P): P {
  const out: P = { ...profile };
  if (isMovingHead(profile.category) || profile.category === "multi" || profile.category === "derby") {
    const shutter: TableMap = { ...profile.shutter };
    const rotations: TableMap = { ...profile.rotations };
    const wheels: Record<string, Wheel> = { ...profile.wheels };
    const addTable = (map: TableMap, key: string, table: RangeTable): void => {
      if (!map[key]) map[key] = structuredClone(table);
    };
    for (const block of allBlocks(profile)) {
      const category = blockCategory(profile, block);
      for (const name of block.channels) {
        if (name === "strobe" && block.part === "head" && isMovingHead(category)) addTable(shutter, "head.strobe", HEAD_SHUTTER);
        if (name === "strobe" && block.part === "ring") addTable(shutter, "ring.strobe", RING_SHUTTER);
        if (block.part === "ring") continue;
        if (DEFAULT_WHEELS[name] && !wheels[name]) wheels[name] = structuredClone(DEFAULT_WHEELS[name]);
        if (DEFAULT_ROTATIONS[name]) addTable(rotations, `head.${name}`, DEFAULT_ROTATIONS[name]);
        if (category === "derby" && name === "rotation") addTable(rotations, "head.rotation", DERBY_MOTOR);
        if (category === "derby" && DERBY_PRESET.test(name) && !wheels[name]) wheels[name] = structuredClone(PRESET_WHEEL);
      }
    }
    setGroup(out, "shutter", shutter);
    setGroup(out, "rotations", rotations);
    setGroup(out, "wheels", wheels);
  }
  out.modes = profile.modes.map((mode) => {
    const strobeInHead = mode.blocks.some((b) => b.part === "head" && b.channels.includes("strobe"));
    const hasTable = out.shutter?.["head.strobe"] !== undefined || mode.blocks.some((b) => b.shutter?.strobe !== undefined);
    return strobeInHead && !hasTable && mode.strobeOffMax === undefined ? { ...mode, strobeOffMax: STROBE_OFF_MAX } : mode;
  });
  return out;
}

function setGroup(profile: FixtureProfile, group: "shutter" | "rotations" | "wheels", map: object): void {
  if (Object.keys(map).length > 0) (profile as Record<string, unknown>)[group] = map;
  else delete profile[group];
}

/** The profile without range tables that no channel of any mode uses. */
export function pruneTables<P extends FixtureProfile>(profile: P): P {
  const keys = new Set<string>();
  const names = new Set<string>();
  for (const block of allBlocks(profile))
    for (const name of block.channels) {
      keys.add(`${block.part === "ring" ? "ring" : "head"}.${name}`);
      names.add(name);
    }
  const keep = <T>(map: Record<string, T> | undefined, used: Set<string>): Record<string, T> =>
    Object.fromEntries(Object.entries(map ?? {}).filter(([key]) => used.has(key)));
  const out: P = { ...profile };
  setGroup(out, "shutter", keep(profile.shutter, keys));
  setGroup(out, "rotations", keep(profile.rotations, keys));
  setGroup(out, "wheels", keep(profile.wheels, names));
  return out;
}
