// Exporting the floor plan: ask where with the native save dialog, build the PDF with the
// stored hidden layers, the paper of the page's language and today's date, and hand the
// text to the native writer. Nothing happens when the user cancels.
import { translate } from "../../base/i18n/translate";
import type { FixtureProfile } from "../../library/profile";
import type { ShowFixture, ShowObject } from "../showDocument";
import type { SpaceDefinition } from "../space";
import type { Units } from "../../base/units/units";
import { paperFor } from "./paper";
import { planPdf } from "./planPdf";
import type { PlanLayerName } from "./planSettings";

/** "{name} floor plan.pdf", with the characters file systems refuse replaced by hyphens. */
export function planFileName(showName: string): string {
  const name = showName.trim() || translate("Show");
  return `${translate("{0} floor plan", { 0: name }).replace(/[\\/:*?"<>|]+/g, "-")}.pdf`;
}

export interface PlanExportIo {
  saveDialog(options: { defaultPath: string; filters: { name: string; extensions: string[] }[] }): Promise<string | null>;
  exportPlanPdf(path: string, pdf: string): Promise<void>;
  /** The page's language, its hidden layers and today. */
  language: string;
  hidden: readonly PlanLayerName[];
  now(): Date;
}

export interface PlanToExport {
  showName: string;
  space: SpaceDefinition;
  fixtures: readonly ShowFixture[];
  objects: readonly ShowObject[];
  profileOf: (fixtureId: string) => FixtureProfile | undefined;
  units?: Units;
}

/** The saved path, or null when the user cancelled; a refusal of the writer rejects. */
export async function exportPlanPdf(plan: PlanToExport, io: PlanExportIo): Promise<string | null> {
  const path = await io.saveDialog({ defaultPath: planFileName(plan.showName), filters: [{ name: "PDF", extensions: ["pdf"] }] });
  if (!path) return null;
  const pdf = planPdf({ ...plan, hidden: io.hidden, paper: paperFor(io.language), date: io.now(), locale: io.language });
  await io.exportPlanPdf(path, pdf);
  return path;
}
