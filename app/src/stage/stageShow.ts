import type { ShowDocument } from "../show/showDocument";
import { effectiveSpace } from "../show/spaces/spaceEdit";
import type { StageShow } from "./useStageView";

// What a stage draws of a show document: its lights, objects, air and its space with the
// space edits applied. The editor's stage and the mini stage draw a show the same way.
export function stageShowOf(show: ShowDocument): StageShow {
  return {
    fixtures: show.fixtures,
    objects: show.objects ?? [],
    haze: show.haze,
    roomLight: show.roomLight ?? 0,
    space: effectiveSpace({ space: show.space, spaceEdit: show.spaceEdit }),
  };
}
