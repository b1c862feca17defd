// The plan's fixture table: one row per visible fixture (name, model, mode, address) in patch
// order, drawn as a captioned table with shaded alternate rows.
import { translatable, translate } from "../../base/i18n/translate";
import type { FixtureProfile } from "../../library/profile";
import { patchLabel } from "../editing/planItems";
import type { ShowFixture } from "../showDocument";
import { cutText } from "./fontMetrics";
import type { PageCanvas } from "./pageCanvas";

export interface TableRow {
  name: string;
  model: string;
  mode: string;
  address: string;
}

export const TABLE_WIDTH = 260;
export const ROW = 10.5;
const COLUMNS: readonly [keyof TableRow, string, number][] = [
  ["name", translatable("Name"), 0.25],
  ["model", translatable("Model"), 0.39],
  ["mode", translatable("Mode"), 0.2],
  ["address", translatable("Address"), 0.16],
];

export function tableRows(fixtures: readonly ShowFixture[], profileOf: (fixtureId: string) => FixtureProfile | undefined, locale: string): TableRow[] {
  const collator = new Intl.Collator(locale || undefined);
  return [...fixtures]
    .sort((a, b) => a.universe - b.universe || a.address - b.address || collator.compare(a.name, b.name))
    .map((f) => {
      const profile = profileOf(f.fixtureId);
      return {
        name: f.name,
        model: profile ? `${profile.manufacturer} ${profile.model}` : f.fixtureId,
        mode: profile?.modes.find((m) => m.id === f.modeId)?.name ?? f.modeId,
        address: patchLabel(f),
      };
    });
}

/** Draws rows as a table whose top left is (x, y); the caption counts every row of the show. */
export function drawTable(page: PageCanvas, x: number, y: number, width: number, rows: readonly TableRow[], caption: number | null): void {
  const ink = 0.15;
  let top = y;
  if (caption !== null) {
    page.fill(ink);
    page.text(x, y + 9, translate("Fixtures ({n})", { n: caption }), 9, true);
    top = y + 16;
  }
  const cells = (texts: (column: keyof TableRow, label: string) => string, rowTop: number, baseline: number, bold: boolean) => {
    let left = x;
    for (const [column, label, share] of COLUMNS) {
      const room = width * share;
      page.text(left, rowTop + baseline, cutText(texts(column, label), room - 4, 7.5, bold), 7.5, bold);
      left += room;
    }
  };
  page.fill(ink);
  cells((_, label) => translate(label), top, 7, true);
  page.stroke(0.55, 0.5);
  page.moveTo(x, top + ROW);
  page.lineTo(x + width, top + ROW);
  page.paint("stroke");
  rows.forEach((row, i) => {
    const rowTop = top + ROW * (i + 1);
    if (i % 2 === 1) {
      page.fill(0.95);
      page.rect(x, rowTop, width, ROW);
      page.paint("fill");
    }
    page.fill(ink);
    cells((column) => row[column], rowTop, 7.3, false);
  });
}
