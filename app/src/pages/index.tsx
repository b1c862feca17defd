import "@fontsource-variable/geist-mono";
import { startPage } from "./startPage";
import { EditorRoot } from "./EditorRoot";
import { readUserFixtures } from "./userFixtures";
import { fixtureLibrary } from "../library/shared";
import { loadOpenLibrary } from "../library/import/openLibrary";
import { installPagePlayers } from "../soundswitch/pagePlayers";

installPagePlayers();

void startPage({
  kind: "editor",
  readUserFixtures,
  loadOpenLibrary: () => loadOpenLibrary(fixtureLibrary),
  root: () => <EditorRoot />,
});
