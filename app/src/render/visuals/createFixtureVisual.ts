import type { CompiledMode, FixtureProfile } from "../../library/fixtureModel";
import type { FixtureVisual, FixtureVisualFactory, VisualContext } from "../fixtureVisual";
import { DerbyVisual } from "./derby";
import { EffectHousing } from "./effectHousing";
import { LaserVisual } from "./laser";
import { MovingHeadVisual } from "./movingHead";
import { MultiUnitVisual } from "./multiUnit";
import { PixelTubeVisual } from "./pixelTube";
import { StrobeVisual } from "./strobe";
import { UplightVisual } from "./uplight";
import { FanUplightVisual, PanelUplightVisual } from "./uplightKinds";
import { physicalOf } from "./shared";

// Every show fixture is drawn by the visual of its kind. Derbies, strobes and lasers of their
// own stand in a yoke; inside a multi fixture each unit is drawn bare. An unknown category is
// drawn as an uplight.

function visualOf(id: string, profile: FixtureProfile, mode: CompiledMode, ctx: VisualContext, housed: boolean): FixtureVisual {
  switch (profile.category) {
    case "moving-head-wash":
    case "moving-head-spot":
      return new MovingHeadVisual(id, profile, mode.hasRing, ctx);
    case "derby":
      return housed ? new EffectHousing(id, profile, mode, ctx) : new DerbyVisual(id, profile, ctx);
    case "flash":
      return housed ? new EffectHousing(id, profile, mode, ctx) : new StrobeVisual(id, profile, mode, ctx);
    case "laser":
      return housed ? new EffectHousing(id, profile, mode, ctx) : new LaserVisual(id, profile, ctx);
    case "pixel-tube":
      return new PixelTubeVisual(id, profile, mode, ctx);
    case "multi":
      return new MultiUnitVisual(id, profile, mode, ctx, (unitId, unitProfile, unitMode, unitCtx) => visualOf(unitId, unitProfile, unitMode, unitCtx, false));
    default: {
      const shape = physicalOf(profile).text("shape");
      if (shape === "fan") return new FanUplightVisual(id, profile, ctx);
      if (shape === "panel") return new PanelUplightVisual(id, profile, ctx);
      return new UplightVisual(id, profile, ctx);
    }
  }
}

export const createFixtureVisual: FixtureVisualFactory = (id, profile, mode, ctx) => visualOf(id, profile, mode, ctx, true);
