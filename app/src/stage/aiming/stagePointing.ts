import type { Invert, PanTilt } from "../../library/aim";
import type { Place, SpreadId, V3 } from "../../render/aiming/spreads";
import type { HeadWarnings, PointedLight } from "./pointingRules";

// What the editor hands the stage for aiming heads, and what the stage reports back. The scene
// (or autoloop step) being edited owns the points: the stage only shows them and says where a
// click, a drag or a pin would put them.

export interface StagePointing {
  /** The lights of the scene or step being edited; null when none is open. */
  lights: readonly PointedLight[] | null;
  /** The user is pointing the chosen heads at the stage. */
  pointing: boolean;
  /** The chosen heads (show fixture ids). */
  pointIds: readonly string[];
  /** How several heads spread around a clicked point; `same` when absent. */
  arrangement?: SpreadId;
  /** The aims of the scene's Positions, per show fixture id. */
  positionAims?: ReadonlyMap<string, PanTilt>;
  /** What the SoundSwitch venue says of each light: its pan and tilt inversion. */
  invertOf?: (id: string) => Invert | null;
  /** The bar's label and hint while pointing. */
  label?: string;
  hint?: string;
  /**
   * New points for heads; `key` merges the steps of one spot drag into one edit ("scene-point:N").
   * A click gives no key but the point clicked and its surface's normal, which the heads spread around.
   */
  onPoint?: (points: Map<string, V3>, key?: string, at?: { point: V3; normal: V3 }) => void;
  /** A pin was clicked with heads chosen: point them at that place. */
  onPointPlace?: (place: Place) => void;
  /** A spot was clicked (with Shift, Control or Command: `toggle`). */
  onPointPick?: (id: string, toggle: boolean) => void;
  onArrangement?: (spread: SpreadId) => void;
  /** Done, or Escape. */
  onCancel?: () => void;
  /** After every change of the lights, the fixtures or the Position aims. */
  onHeadWarnings?: (warnings: HeadWarnings) => void;
}
