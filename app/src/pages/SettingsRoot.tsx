import { translate, useLanguage } from "../i18n";

// Placeholder root until the settings window lands.
export function SettingsRoot({ inShell }: { inShell: boolean }) {
  useLanguage();
  return (
    <main className="page-root" data-in-shell={inShell ? "true" : "false"}>
      <h1>{translate("Settings")}</h1>
    </main>
  );
}
