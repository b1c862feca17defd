import { startPage } from "./startPage";
import { MiniRoot } from "./MiniRoot";
import { readUserFixtures } from "./userFixtures";

void startPage({ kind: "mini", readUserFixtures, root: () => <MiniRoot /> });
