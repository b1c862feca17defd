import { startPage } from "./startPage";
import { SettingsRoot } from "./SettingsRoot";
import { insideShell } from "../base/bridge/shellPort";

const inShell = insideShell();
void startPage({ kind: "settings", root: () => <SettingsRoot inShell={inShell} /> });
