import { startPage } from "./startPage";
import { MiniStage } from "../stage/MiniStage";
import { readUserFixtures } from "./userFixtures";

void startPage({ kind: "mini", readUserFixtures, root: () => <MiniStage /> });
