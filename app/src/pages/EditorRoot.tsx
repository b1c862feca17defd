import { translate, useLanguage } from "../i18n";

// Placeholder root until the editor's own components land.
export function EditorRoot() {
  useLanguage();
  return <main className="page-root">{translate("Starting…")}</main>;
}
