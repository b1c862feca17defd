// Step three: each mode's channel list with its matrix insert blocks expanded,
// its id and its display name.

import type { ChannelTable } from "./channelTable";
import type { OflInsertBlock, OflMode } from "./oflSchema";
import { naturalCompare } from "./text";

export interface ExpandedMode {
  id: string;
  name: string;
  keys: (string | null)[];
  channelPixels?: (string | null)[];
}

function repeatTargets(block: OflInsertBlock, table: ChannelTable): string[] {
  const repeatFor = block.repeatFor;
  if (Array.isArray(repeatFor)) return repeatFor.filter((k): k is string => typeof k === "string");
  if (repeatFor === "eachPixelGroup") return [...table.groupNames];
  if (repeatFor === "eachPixelABC") return [...table.pixelKeys].sort(naturalCompare);
  return [...table.pixelKeys];
}

function expandChannels(mode: OflMode, table: ChannelTable): (string | null)[] {
  const keys: (string | null)[] = [];
  for (const item of Array.isArray(mode.channels) ? mode.channels : []) {
    if (item === null || typeof item === "string") {
      keys.push(item);
      continue;
    }
    if (!item || typeof item !== "object" || !Array.isArray(item.templateChannels)) continue;
    const targets = repeatTargets(item, table);
    const templates = item.templateChannels.filter((t): t is string => typeof t === "string");
    if (item.channelOrder === "perChannel") {
      for (const t of templates) for (const p of targets) keys.push(t.replaceAll("$pixelKey", p));
    } else {
      for (const p of targets) for (const t of templates) keys.push(t.replaceAll("$pixelKey", p));
    }
    if (keys.length > 4096) break; // a hostile matrix must not grow without bound
  }
  return keys;
}

export function expandModes(modes: OflMode[], table: ChannelTable): ExpandedMode[] {
  const seen = new Map<string, number>();
  const result: ExpandedMode[] = [];
  for (const mode of modes) {
    if (!mode || typeof mode !== "object") continue;
    const keys = expandChannels(mode, table);
    const count = keys.length;
    const short = typeof mode.shortName === "string" ? mode.shortName.trim().toLowerCase() : "";
    let id = /^\d+ch$/.test(short) ? short : `${count}ch`;
    const times = (seen.get(id) ?? 0) + 1;
    seen.set(id, times);
    if (times > 1) id = `${id}-${times}`;
    const givenName = typeof mode.name === "string" ? mode.name.trim() : "";
    const saysCount = new RegExp(`^${count}[- ]?(channels?|ch)$`, "i").test(givenName);
    const name = givenName && !saysCount ? `${count} channels (${givenName})` : `${count} channels`;
    const channelPixels = Array.isArray(mode.channelPixels) ? mode.channelPixels : undefined;
    result.push({ id, name, keys, channelPixels });
  }
  return result;
}
