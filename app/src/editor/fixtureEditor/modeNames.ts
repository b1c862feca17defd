// Channel counts and names of modes: the automatic "{n} channels" names, and free
// names and ids for new and copied modes.
import type { FixtureProfile, Mode } from "../../library/profile";

const AUTOMATIC = /^\d+ channels?( \d+)?$/;

export function modeChannelCount(mode: Pick<Mode, "blocks">): number {
  return mode.blocks.reduce((n, b) => n + b.channels.length * (b.part === "cells" ? (b.repeat ?? 1) : 1), 0);
}

/** Stored in the profile, so it stays English like the built-in modes' names. */
export function autoModeName(mode: Pick<Mode, "blocks">): string {
  const n = modeChannelCount(mode);
  return n === 1 ? "1 channel" : `${n} channels`;
}

export const isAutoModeName = (name: string): boolean => AUTOMATIC.test(name.trim());

/** The name shown for a mode: its own, or its automatic one when blank. */
export const shownModeName = (mode: Pick<Mode, "name" | "blocks">): string =>
  mode.name.trim() === "" ? autoModeName(mode) : mode.name;

export function uniqueModeName(name: string, modes: readonly Mode[]): string {
  const taken = new Set(modes.map((m) => shownModeName(m).trim().toLowerCase()));
  if (!taken.has(name.trim().toLowerCase())) return name;
  for (let n = 2; ; n++) {
    const candidate = `${name} ${n}`;
    if (!taken.has(candidate.trim().toLowerCase())) return candidate;
  }
}

export function uniqueModeId(profile: Pick<FixtureProfile, "modes">, base = "mode"): string {
  const taken = new Set(profile.modes.map((m) => m.id));
  if (!taken.has(base)) return base;
  for (let n = 2; ; n++) if (!taken.has(`${base}-${n}`)) return `${base}-${n}`;
}

export const duplicateModeName = (profile: Pick<FixtureProfile, "modes">, mode: Mode): string =>
  uniqueModeName(shownModeName(mode), profile.modes);

/** The mode with the changes; an automatic name follows the new channel count. */
export function patchMode(mode: Mode, changes: Partial<Mode>, others: readonly Mode[]): Mode {
  const next: Mode = { ...mode, ...changes };
  if (!("name" in changes) && isAutoModeName(mode.name)) next.name = uniqueModeName(autoModeName(next), others);
  return next;
}
