import { mountPage } from "./mountPage";
import { EditorRoot } from "./EditorRoot";
import { startOpenLibrary } from "../library/import/startOpenLibrary";

startOpenLibrary();
mountPage("main", EditorRoot);
