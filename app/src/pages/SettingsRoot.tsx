import { SettingsWindow } from "../shell/settings/SettingsWindow";

// The settings page: the settings window's root.
export function SettingsRoot({ inShell }: { inShell: boolean }) {
  return <SettingsWindow inShell={inShell} />;
}
