import { startPage } from "./startPage";
import { SettingsRoot } from "./SettingsRoot";
import { insideShell } from "../shell/shellPort";

const inShell = insideShell();
void startPage({ kind: "settings", root: () => <SettingsRoot inShell={inShell} /> });
