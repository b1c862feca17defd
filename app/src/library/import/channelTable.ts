// Step one of converting a definition: every channel it declares, with its fine-alias,
// pixel and template relations, and the pixel keys of its matrix.

import type { OflCapability, OflChannel, OflDefinition } from "./oflSchema";

export interface ChannelEntry {
  key: string;
  channel: OflChannel;
  capabilities: OflCapability[];
  coarseKey?: string; // set for a fine alias: the channel it refines
  switching?: boolean; // an alias reached through switchChannels
  pixel?: string; // for template channels: the pixel key or group it was made for
  template?: string; // for template channels: the template key ("$pixelKey" left in)
}

export interface ChannelTable {
  entries: Map<string, ChannelEntry>;
  pixelKeys: string[]; // matrix order, without nulls
  groupNames: string[];
  groups: Map<string, string[]>; // group name → member pixel keys
  layers: (string | null)[][][]; // [z][y][x]
}

export function matrixLayers(definition: OflDefinition): (string | null)[][][] {
  const matrix = definition.matrix;
  if (!matrix) return [];
  if (Array.isArray(matrix.pixelKeys)) {
    return matrix.pixelKeys.map((layer) =>
      Array.isArray(layer) ? layer.map((row) => (Array.isArray(row) ? row.map((k) => (typeof k === "string" ? k : null)) : [])) : [],
    );
  }
  const count = Array.isArray(matrix.pixelCount) ? matrix.pixelCount : [];
  const [X, Y, Z] = [0, 1, 2].map((i) => Math.max(1, Math.min(4096, Math.floor(Number(count[i]) || 1))));
  const oneDimension = [X, Y, Z].filter((n) => n > 1).length <= 1;
  const layers: string[][][] = [];
  for (let z = 1; z <= Z; z++) {
    const rows: string[][] = [];
    for (let y = 1; y <= Y; y++) {
      const row: string[] = [];
      for (let x = 1; x <= X; x++) row.push(oneDimension ? String(Math.max(x, y, z)) : `(${x}, ${y}, ${z})`);
      rows.push(row);
    }
    layers.push(rows);
  }
  return layers;
}

function capabilitiesOf(channel: OflChannel): OflCapability[] {
  if (Array.isArray(channel.capabilities)) return channel.capabilities.filter((c) => c && typeof c === "object");
  if (channel.capability && typeof channel.capability === "object") {
    const top = channel.dmxValueResolution === "16bit" ? 65535 : channel.dmxValueResolution === "24bit" ? 16777215 : 255;
    return [{ ...channel.capability, dmxRange: [0, top] }];
  }
  return [];
}

export function buildChannelTable(definition: OflDefinition): ChannelTable {
  const layers = matrixLayers(definition);
  const pixelKeys = layers.flat(2).filter((k): k is string => typeof k === "string");
  const groups = new Map<string, string[]>();
  const rawGroups = definition.matrix?.pixelGroups;
  if (rawGroups && typeof rawGroups === "object") {
    for (const [name, members] of Object.entries(rawGroups)) {
      groups.set(name, Array.isArray(members) ? members.filter((m): m is string => typeof m === "string") : [...pixelKeys]);
    }
  }
  const groupNames = [...groups.keys()];
  const entries = new Map<string, ChannelEntry>();
  const add = (entry: ChannelEntry) => {
    if (!entries.has(entry.key)) entries.set(entry.key, entry);
  };

  const templates = definition.templateChannels ?? {};
  for (const pixel of [...pixelKeys, ...groupNames]) {
    for (const [template, channel] of Object.entries(templates)) {
      if (!channel || typeof channel !== "object") continue;
      const key = template.replaceAll("$pixelKey", pixel);
      add({ key, channel, capabilities: capabilitiesOf(channel), pixel, template });
      for (const alias of channel.fineChannelAliases ?? []) {
        if (typeof alias !== "string") continue;
        add({ key: alias.replaceAll("$pixelKey", pixel), channel, capabilities: [], coarseKey: key, pixel, template });
      }
    }
  }
  for (const [key, channel] of Object.entries(definition.availableChannels ?? {})) {
    if (!channel || typeof channel !== "object") continue;
    add({ key, channel, capabilities: capabilitiesOf(channel) });
    for (const alias of channel.fineChannelAliases ?? []) {
      if (typeof alias === "string") add({ key: alias, channel, capabilities: [], coarseKey: key });
    }
  }
  // A switching alias stands for the first channel it switches to.
  for (const entry of [...entries.values()]) {
    for (const capability of entry.capabilities) {
      for (const [alias, target] of Object.entries(capability.switchChannels ?? {})) {
        if (entries.has(alias) || typeof target !== "string") continue;
        const targetEntry = entries.get(target);
        entries.set(alias, {
          key: alias,
          channel: targetEntry?.channel ?? {},
          capabilities: [],
          coarseKey: target,
          switching: true,
          pixel: entry.pixel,
        });
      }
    }
  }
  return { entries, pixelKeys, groupNames, groups, layers };
}

// Several lights in one body: pixel keys that differ by more than their trailing digits.
export function isSetOfUnits(table: ChannelTable): boolean {
  const forms = new Set(table.pixelKeys.map((k) => k.replace(/\d+$/, "").trim().toLowerCase()));
  return forms.size > 1;
}
