import "@fontsource-variable/geist-mono";
import { startPage } from "./startPage";
import { App } from "../shell/root/App";
import { readUserFixtures } from "./userFixtures";
import { fixtureLibrary } from "../library/shared";
import { loadOpenLibrary } from "../library/import/openLibrary/openLibrary";
import { installPagePlayers } from "../soundswitch/players/pagePlayers";
import { holdStageContext } from "../render/heldContext";
import { bridge } from "../base/bridge/bridge";

installPagePlayers();

void startPage({
  kind: "editor",
  readUserFixtures,
  // The stage's context, made ahead only for a window that shows it (a start to the menu bar
  // makes none until the window opens).
  beforeFirstPaint: async () => {
    if (!document.hidden && (await bridge.getStageVisible())) holdStageContext();
  },
  loadOpenLibrary: () => loadOpenLibrary(fixtureLibrary),
  root: () => <App />,
});
