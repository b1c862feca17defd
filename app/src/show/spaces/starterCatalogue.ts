// The starters as the show sheets and the get-started guide read them.
import type { StarterCatalogue } from "../starterTypes";
import { objectBounds } from "../layout/objectGeometry";
import { defaultStage } from "../showDocument";
import { roomOf } from "../space";
import { spaceById } from "./spaceCatalogue";
import { effectiveSpace } from "./spaceEdit";
import { EMPTY_STARTER, STARTERS, starterShow } from "./starters";
import { translatable } from "../../base/i18n/translate";

export const showStarterCatalogue: StarterCatalogue = {
  starters: [
    { id: EMPTY_STARTER, label: translatable("Empty stage"), spaceName: spaceById("generic-stage").name ?? "" },
    ...STARTERS.map((s) => ({ id: s.id, label: s.label, spaceName: spaceById(s.space).name ?? s.space })),
  ],
  stage: (id) => (id === EMPTY_STARTER ? null : starterShow(id)),
  plan(id) {
    const show = starterShow(id) ?? defaultStage();
    const { halfWidth, backZ, frontZ } = roomOf(effectiveSpace(show));
    return { floor: { halfWidth, backZ, frontZ }, objects: show.objects ?? [] };
  },
  objectFootprint(object) {
    const b = objectBounds(object);
    return b ? { halfWidth: b.halfW, halfDepth: b.halfD } : null;
  },
};
