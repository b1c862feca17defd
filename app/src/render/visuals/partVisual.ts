import * as THREE from "three";
import type { DrawnState, FixtureProfile } from "../../library/fixtureModel";
import type { ShowFixture } from "../../show/showDocument";
import type { FixtureVisual, FrameContext } from "../fixtureVisual";
import { DrawnRecord, housingFinish, type PartSet } from "./shared";

// What the light visuals built of shared parts have in common: their pickable parts, the
// housing's colour when configured, whether the last update drew anything new, and hiding.
// A visual with more to do overrides these and calls them first.
export abstract class PartVisual implements FixtureVisual {
  readonly root = new THREE.Group();
  protected abstract readonly parts: PartSet;
  protected readonly record = new DrawnRecord();
  protected hidden = false;

  constructor(
    readonly id: string,
    protected readonly profile: FixtureProfile,
  ) {
    this.root.name = `fixture:${id}`;
  }

  get pickables(): readonly THREE.Object3D[] {
    return this.parts.pickables;
  }

  configure(fixture: ShowFixture): void {
    this.parts.recolor(housingFinish(this.profile, fixture).color);
    this.record.touch();
  }

  changed(): boolean {
    return this.record.changed;
  }

  setHidden(hidden: boolean): void {
    this.hidden = hidden;
    this.root.visible = !hidden;
    this.record.touch();
  }

  abstract update(state: DrawnState, ctx: FrameContext): void;
  abstract dispose(): void;
}
