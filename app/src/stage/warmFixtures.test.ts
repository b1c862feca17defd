import { describe, expect, it } from "vitest";
import { BUILT_IN_PROFILES } from "../library/builtin/index";
import { modelFromLibrary } from "../library/fixtureModel";
import { fixtureLibrary } from "../library/shared";
import { OBJECT_KINDS } from "../show/objectKinds";
import { warmFixtures, warmObjects } from "./warmFixtures";

describe("the lights the stage's programs are warmed with", () => {
  const lights = warmFixtures(BUILT_IN_PROFILES);
  const model = modelFromLibrary(fixtureLibrary);

  it("has one light of every built-in profile, each drawn by the stage in its fullest mode", () => {
    expect(lights.map((l) => l.fixtureId)).toEqual(BUILT_IN_PROFILES.map((p) => p.id));
    expect(new Set(lights.map((l) => l.id)).size).toBe(lights.length);
    for (const light of lights) {
      const resolved = model.resolve(light.fixtureId, light.modeId);
      expect(resolved, light.fixtureId).toBeTruthy();
      const footprint = (id: string) => model.resolve(light.fixtureId, id)!.mode.footprint;
      const profile = BUILT_IN_PROFILES.find((p) => p.id === light.fixtureId)!;
      for (const mode of profile.modes) expect(footprint(light.modeId), `${light.fixtureId} ${mode.id}`).toBeGreaterThanOrEqual(footprint(mode.id));
    }
  });

  it("hangs the truss lights and stands the others on the floor", () => {
    for (const light of lights) {
      const truss = BUILT_IN_PROFILES.find((p) => p.id === light.fixtureId)!.mount === "truss";
      expect(light.placement === "hanging", light.fixtureId).toBe(truss);
      expect(light.position[1] > 0, light.fixtureId).toBe(truss);
    }
  });

  it("has one object of every kind, each with its own id", () => {
    const objects = warmObjects();
    expect(objects.map((o) => o.kind)).toEqual(OBJECT_KINDS.map((k) => k.id));
    expect(new Set(objects.map((o) => o.id)).size).toBe(objects.length);
  });
});
