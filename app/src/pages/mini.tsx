import { mountPage } from "./mountPage";
import { MiniRoot } from "./MiniRoot";

mountPage("mini", MiniRoot);
