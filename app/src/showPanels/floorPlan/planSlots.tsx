// The editor's floor plan: the view the plan entry point shows, its tools in the stage
// toolbar, and the PDF export of the menus ("Saved the floor plan to {0}").
import { currentLanguage, translate } from "../../base/i18n";
import { fixtureLibrary } from "../../library/shared";
import { dialogs } from "../../base/bridge/dialogs";
import { currentUnits } from "../../base/units/units";
import type { EditorContext, EditorSlots } from "../../slots/editorSlots";
import { effectiveSpace } from "../../show/spaces/spaceEdit";
import { exportPlanPdf } from "../../show/plan/exportPlanPdf";
import { planSettings } from "../../show/plan/planSettings";
import { FloorPlanView } from "./FloorPlanView";
import { PlanTools } from "./PlanTools";

/** The page's locale: the system's when it speaks the interface's language (for its region), else the interface's. */
export function pageLocale(): string {
  const language = currentLanguage();
  const system = typeof navigator === "undefined" ? "" : (navigator.languages?.[0] ?? navigator.language ?? "");
  return system.toLowerCase().split("-")[0] === language.toLowerCase().split("-")[0] ? system : language;
}

export async function exportPlanFromEditor(context: EditorContext): Promise<void> {
  const show = context.document.show;
  const showName = context.status?.shows.find((s) => s.id === context.status?.activeShow)?.name ?? "";
  const path = await context.runAction(() =>
    exportPlanPdf(
      { showName, space: effectiveSpace(show), fixtures: show.fixtures, objects: show.objects ?? [], profileOf: (id) => fixtureLibrary.get(id), units: currentUnits() },
      {
        saveDialog: (options) => dialogs.saveFile(options),
        exportPlanPdf: (target, pdf) => context.bridge.exportPlanPdf(target, pdf),
        language: pageLocale(),
        hidden: planSettings().hidden,
        now: () => new Date(),
      },
    ),
  );
  if (path) context.showToast(translate("Saved the floor plan to {0}", { 0: path }), false, true);
}

export const planSlots: Pick<EditorSlots, "floorPlan" | "planTools" | "exportPlanPdf"> = {
  floorPlan: (context) => <FloorPlanView {...context} />,
  planTools: (context) => <PlanTools context={context} onExport={() => void exportPlanFromEditor(context)} />,
  exportPlanPdf: exportPlanFromEditor,
};
