// Lights chosen in the library dialog, waiting for the stage's click: added and placed there
// in one edit, hung on the truss beam clicked, stood on the object top clicked, or set on the
// floor, by the show model's placing rules.
import { translate } from "../../base/i18n";
import type { FixtureProfile } from "../../library/profile";
import { addFixtures, placeFixtures, placeOptions } from "../../show/layout/placeFixtures";
import type { ShowDocument, ShowFixture } from "../../show/showDocument";
import type { PendingPlacement, PlaceSpot } from "../../show/placing";

/** The show with the new lights added and placed at the spot; null when they can't stand there. */
export function placeNewLights(show: ShowDocument, lights: readonly ShowFixture[], profile: FixtureProfile | undefined, spot: PlaceSpot): ShowDocument | null {
  if (lights.length === 0) return null;
  const objects = show.objects ?? [];
  const truss = objects.find((o) => o.id === spot.objectId && o.kind === "truss");
  const options = placeOptions(profile, truss?.id ?? null, objects);
  // Lights that may neither hang on what was clicked nor stand on the floor wait for another click.
  if (!options.truss && !options.floor) return null;
  const added = addFixtures(show, lights);
  return placeFixtures(
    added,
    lights.map((light) => light.id),
    [spot.x, spot.z],
    options,
  );
}

/**
 * What the library dialog hands the editor to place: `makeLights` names and patches the new
 * lights against the show as it is at the click.
 */
export function lightsPlacement(
  def: FixtureProfile,
  quantity: number,
  makeLights: (fixtures: readonly ShowFixture[]) => ShowFixture[],
  afterPlacing?: (ids: readonly string[]) => void,
): PendingPlacement {
  const several = quantity > 1;
  return {
    label: several ? `${quantity} × ${def.model}` : def.model,
    hint: several
      ? translate("Click the stage to place {0} × {1}", { 0: quantity, 1: def.model })
      : translate("Click the stage to place the {0}", { 0: def.model }),
    place(show, spot) {
      const lights = makeLights(show.fixtures);
      const placed = placeNewLights(show, lights, def, spot);
      if (!placed) return null;
      const last = lights[lights.length - 1]!;
      return {
        show: placed,
        selection: { primary: last.id, also: lights.slice(0, -1).map((l) => l.id) },
        toast: several
          ? translate("Added {0} × {1}. Drag them into place.", { 0: lights.length, 1: def.model })
          : translate("Added {0}. Drag it into place.", { 0: last.name }),
      };
    },
    afterPlacing: afterPlacing && ((placed) => afterPlacing([placed.selection.primary!, ...placed.selection.also])),
  };
}
