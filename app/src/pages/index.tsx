import { mountPage } from "./mountPage";
import { EditorRoot } from "./EditorRoot";

mountPage("main", EditorRoot);
