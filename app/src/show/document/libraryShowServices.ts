import type { FixtureLibrary } from "../../library/library";
import { validateProfile } from "../../library/validate";
import type { CustomFixture } from "../showDocument";
import type { ShowServices } from "../showServices";

// The show services over the page's fixture library: the library validates and takes the
// show's own fixtures, maps retired modes and knows each profile's category (which tells
// the scene readers which fixtures are moving heads).
export function libraryShowServices(library: FixtureLibrary): ShowServices {
  return {
    validateProfile: (def) => validateProfile(def),
    setShowLayer: (defs) => {
      library.setShow(defs);
    },
    currentModeId: (fixtureId, modeId) => library.currentModeId(fixtureId, modeId),
    category: (fixtureId) => library.get(fixtureId)?.category,
    latestDefinition: (fixtureId) => library.latest(fixtureId) as CustomFixture | undefined,
    profile: (fixtureId) => library.get(fixtureId),
  };
}
