import "@fontsource-variable/geist-mono";
import { startPage } from "./startPage";
import { App } from "../shell/root/App";
import { readUserFixtures } from "./userFixtures";
import { fixtureLibrary } from "../library/shared";
import { loadOpenLibrary } from "../library/import/openLibrary/openLibrary";
import { installPagePlayers } from "../soundswitch/players/pagePlayers";
import { holdStageContext } from "../render/heldContext";

installPagePlayers();

void startPage({
  kind: "editor",
  readUserFixtures,
  beforeFirstPaint: () => holdStageContext(),
  loadOpenLibrary: () => loadOpenLibrary(fixtureLibrary),
  root: () => <App />,
});
