import "@fontsource-variable/geist-mono";
import { startPage } from "./startPage";
import { EditorRoot } from "./EditorRoot";
import { readUserFixtures } from "./userFixtures";

void startPage({ kind: "editor", readUserFixtures, root: () => <EditorRoot /> });
