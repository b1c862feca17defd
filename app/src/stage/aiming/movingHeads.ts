import { fixtureLibrary } from "../../library/shared";
import type { ShowFixture } from "../../show/showDocument";

// Which show fixtures are moving heads (the lights that can be pointed), by their profile.
export function isMovingHead(fixture: Pick<ShowFixture, "fixtureId">): boolean {
  const category = fixtureLibrary.get(fixture.fixtureId)?.category;
  return category === "moving-head-wash" || category === "moving-head-spot";
}

/** By show fixture id, among these fixtures. */
export function movingHeadsAmong(fixtures: readonly ShowFixture[]): (id: string) => boolean {
  const heads = new Set(fixtures.filter(isMovingHead).map((f) => f.id));
  return (id) => heads.has(id);
}
