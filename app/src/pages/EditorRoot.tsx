import { translate, useLanguage } from "../i18n";
import { bridge } from "../shell/bridge";
import { useLiveStatus } from "../live/useLiveStatus";
import { EditorStage } from "../stage/EditorStage";

// Placeholder root until the editor's own components land: shows the active show once the
// native side's status has arrived.
export function EditorRoot() {
  useLanguage();
  const { status } = useLiveStatus(bridge);
  const active = status?.shows.find((show) => show.id === status.activeShow);
  return (
    <main className="page-root" data-active-show={status?.activeShow}>
      {active ? active.name : translate("Starting…")}
      <EditorStage activeShow={status?.activeShow ?? null} />
    </main>
  );
}
