// The DMX monitor's names for the channels of one universe: each light's name over its
// footprint, and for each channel of its mode what the channel does.
import { translate } from "../../base/i18n";
import type { CompiledMode, Slot } from "../../library/compile";
import { readableName } from "../../library/readableName";
import type { ShowFixture } from "../../show/showDocument";

export interface ModeLookup {
  mode(fixtureId: string, modeId: string): CompiledMode | undefined;
  currentModeId(fixtureId: string, modeId: string): string;
}

function channelLabel(slot: Slot, mode: CompiledMode, manyCells: boolean): string {
  const parts: string[] = [];
  for (const unit of slot.units ?? []) {
    const name = mode.units[unit]?.unit.name;
    if (name) parts.push(name);
  }
  if (slot.part === "ring") parts.push(translate("Ring"));
  if (slot.part === "cells" && slot.cell >= 0 && manyCells) parts.push(translate("Cell {0}", { 0: slot.cell + 1 }));
  parts.push(readableName(slot.attr));
  return parts.join(" · ");
}

export function universeChannelNames(lights: readonly ShowFixture[], universe: number, library: ModeLookup): Map<number, string> {
  const names = new Map<number, string>();
  const owner = new Map<number, string>();
  for (const light of lights) {
    if (light.universe !== universe) continue;
    const mode = library.mode(light.fixtureId, library.currentModeId(light.fixtureId, light.modeId));
    if (!mode) continue;
    for (let n = 0; n < mode.footprint; n++) {
      const address = light.address + n;
      if (address > 512 || owner.has(address)) continue;
      owner.set(address, light.id);
      names.set(address, light.name);
    }
    const cells = mode.slots.reduce((most, slot) => (slot.part === "cells" ? Math.max(most, slot.cell + 1) : most), 0);
    for (const slot of mode.slots) {
      const address = light.address + slot.offset;
      if (address > 512 || owner.get(address) !== light.id) continue;
      names.set(address, `${light.name} · ${channelLabel(slot, mode, cells > 1)}`);
    }
  }
  return names;
}
