import { mountPage } from "./mountPage";
import { SettingsRoot } from "./SettingsRoot";

mountPage("settings", SettingsRoot);
