import type { DrawnState, Rgb } from "../../library/fixtureModel";
import type { ShowFixture } from "../../show/showDocument";
import type { FixtureVisual } from "../fixtureVisual";

// An uplight standing inside a covered totem lights the cover, not the room: its own light and
// beam go dark and the totem glows in its colour. A totem that no visible light is inside of
// stays dark.

export interface TotemGlow {
  readonly glow: [number, number, number] | null;
  setGlow(c: readonly [number, number, number]): void;
}

export interface TotemLinkable {
  fixture: ShowFixture;
  visual: FixtureVisual;
  glow?: TotemGlow | null;
}

const DARK: [number, number, number] = [0, 0, 0];

export function linkTotems(entries: Iterable<TotemLinkable>, totemOf: ((id: string) => TotemGlow | null) | null, totems: readonly TotemGlow[]): void {
  const lit = new Set<TotemGlow>();
  for (const entry of entries) {
    const attach = entry.fixture.attach;
    const totem = attach?.mount === "inside" && totemOf ? totemOf(attach.to) : null;
    entry.glow = totem && totem.glow !== null && !entry.fixture.hidden ? totem : null;
    entry.visual.setEnclosed?.(entry.glow !== null);
    if (entry.glow) lit.add(entry.glow);
  }
  for (const totem of totems) if (!lit.has(totem)) totem.setGlow(DARK);
}

// The colour a light casts into a totem's cover.
export function glowOf(state: DrawnState): Readonly<Rgb> {
  return state.kind === "uplight" ? state.color : DARK;
}
