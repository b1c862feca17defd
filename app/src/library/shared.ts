// The page's one fixture library, holding the built-in profiles from the start.
import { BUILT_IN_PROFILES } from "./builtin/index";
import { FixtureLibrary } from "./library";

export const fixtureLibrary = new FixtureLibrary(BUILT_IN_PROFILES);
