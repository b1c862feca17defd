import { translate, useLanguage } from "../i18n";

// Placeholder root until the mini stage lands.
export function MiniRoot() {
  useLanguage();
  return <main className="page-root">{translate("Mini stage")}</main>;
}
