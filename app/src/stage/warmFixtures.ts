import type { FixtureProfile } from "../library/profile";
import { newObject } from "../show/layout/newObjects";
import { OBJECT_KINDS } from "../show/objectKinds";
import type { ShowFixture, ShowObject } from "../show/showDocument";

// One light of each profile, in its fullest mode, in a row across the stage.
export function warmFixtures(profiles: readonly FixtureProfile[]): ShowFixture[] {
  return profiles.map((profile, i) => {
    const mode = profile.modes.reduce((a, b) => (channelsOf(b) > channelsOf(a) ? b : a));
    const x = (i - (profiles.length - 1) / 2) * 0.8;
    const hanging = profile.mount === "truss";
    return {
      id: `warm-${i}`,
      name: profile.model,
      fixtureId: profile.id,
      modeId: mode.id,
      universe: 0,
      address: 1,
      position: [x, hanging ? 3.5 : 0, -1],
      rotation: [0, 0, 0],
      ...(hanging ? { placement: "hanging" } : {}),
    };
  });
}

const channelsOf = (mode: FixtureProfile["modes"][number]): number => mode.blocks.reduce((n, block) => n + block.channels.length * (block.repeat ?? 1), 0);

// One object of every kind the catalogue offers, as the Add menu makes it, on the default grid.
export function warmObjects(): ShowObject[] {
  const made: ShowObject[] = [];
  for (const kind of OBJECT_KINDS) {
    const object = newObject(kind.id, made);
    if (object) made.push(object);
  }
  return made;
}
