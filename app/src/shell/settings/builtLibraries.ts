// The open-library data of this build (taken in when the pages are built).
import { sources } from "virtual:lumvik-open-library/sources";
import { libraryCredits } from "./libraryCredits";

export const builtLibraryCredits = libraryCredits(sources);
