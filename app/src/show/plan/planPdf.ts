// The floor plan as a PDF for the crew: a header with the show, space, date and scale, the
// plan with every visible fixture's name and address, a scale bar and the fixture table
// (beside the plan when it fits, else on pages of its own).
import { translate } from "../../base/i18n/translate";
import type { FixtureProfile } from "../../library/profile";
import { fixturePlanItem, objectPlanItem, type ObjectPlanItem } from "../editing/planItems";
import type { ShowFixture, ShowObject } from "../showDocument";
import { roomOf, type SpaceDefinition } from "../space";
import { isKnownSpace, spaceById, spaceName } from "../spaces/spaceCatalogue";
import { spaceSizeText } from "../spaces/spaceSummary";
import type { Units } from "../../base/units/units";
import { cutText } from "./fontMetrics";
import { PageCanvas } from "./pageCanvas";
import { pdfFile } from "./pdfFile";
import { pointsPerMetre, type Paper } from "./paper";
import { drawPlan } from "./planDrawing";
import type { PlanLayerName } from "./planSettings";
import { drawTable, ROW, TABLE_WIDTH, tableRows } from "./planTable";
import { pdfNumber } from "./pdfText";

export interface PlanPdfInput {
  showName: string;
  space: SpaceDefinition;
  fixtures: readonly ShowFixture[];
  objects: readonly ShowObject[];
  hidden: readonly PlanLayerName[];
  paper: Paper;
  date: Date;
  locale: string;
  profileOf: (fixtureId: string) => FixtureProfile | undefined;
  /** The size text of a changed space (the user's units); metres unless given. */
  units?: Units;
}

const MARGIN = 36;
const PLAN_TOP = 96;
const HEADER_BELOW = 14;
const GAP_BESIDE = 18;
const INK = 0.15;
const LINES_GREY = 0.55;
const BAR_LENGTHS = [50, 20, 10, 5, 2, 1, 0.5];

/** How many rows fit beside the plan on the first page. */
export const rowsBeside = (paper: Paper): number => Math.floor((paper.height - MARGIN - HEADER_BELOW - PLAN_TOP) / ROW) - 2;
/** How many rows each further page holds. */
export const rowsPerPage = (paper: Paper): number => Math.floor((paper.height - 72 - 40) / ROW) - 1;

// The space line: its name, its size when it differs from the catalogue's, and the date.
function spaceLine(input: PlanPdfInput): string {
  const { space } = input;
  const known = isKnownSpace(space.id) ? spaceById(space.id) : null;
  const changed = !known || JSON.stringify(known) !== JSON.stringify(space);
  const name = changed ? `${spaceName(space)}, ${spaceSizeText(space, input.units ?? "metric")}` : spaceName(space);
  const date = new Intl.DateTimeFormat(input.locale || undefined, { dateStyle: "long" }).format(input.date);
  return `${name} · ${date}`;
}

function drawScaleBar(page: PageCanvas, scale: number): void {
  const k = pointsPerMetre(scale);
  const metres = BAR_LENGTHS.find((m) => m * k <= 144) ?? 0.5;
  const length = metres * k;
  const right = page.width - MARGIN;
  const left = right - length;
  page.stroke(INK, 0.5);
  page.fill(INK);
  page.rect(left, 66, length / 2, 4);
  page.paint("both");
  page.fill(1);
  page.rect(left + length / 2, 66, length / 2, 4);
  page.paint("both");
  page.fill(INK);
  page.text(left, 78, "0", 6.5, false, "center");
  page.text(left + length / 2, 78, pdfNumber(metres / 2), 6.5, false, "center");
  page.text(right, 78, `${pdfNumber(metres)} m`, 6.5, false, "right");
  page.stroke(0.88, 0.5);
  page.moveTo(MARGIN, 86);
  page.lineTo(page.width - MARGIN, 86);
  page.paint("stroke");
}

export function planPdf(input: PlanPdfInput): string {
  const { paper } = input;
  const hidden = new Set(input.hidden);
  const fixtures = hidden.has("fixtures") ? [] : input.fixtures.filter((f) => !f.hidden);
  const rows = tableRows(fixtures, input.profileOf, input.locale);
  const beside = rows.length <= rowsBeside(paper);
  const objects = input.objects
    .filter((o) => !o.hidden)
    .map(objectPlanItem)
    .filter((o): o is ObjectPlanItem => o !== null && !hidden.has(o.layer));

  const first = new PageCanvas(paper.width, paper.height);
  const area = {
    x: MARGIN,
    y: PLAN_TOP,
    w: paper.width - 2 * MARGIN - (beside ? TABLE_WIDTH + GAP_BESIDE : 0),
    h: paper.height - MARGIN - HEADER_BELOW - PLAN_TOP,
  };
  const scale = drawPlan(first, area, {
    room: roomOf(input.space),
    chandeliers: input.space.chandeliers?.at ?? [],
    fixtures: fixtures.map((f) => fixturePlanItem(f, input.profileOf(f.fixtureId))),
    objects,
    structureHidden: hidden.has("structure"),
  });

  first.fill(INK);
  first.text(MARGIN, 50, cutText(input.showName, paper.width / 2, 15, true), 15, true);
  first.fill(0.35);
  first.text(MARGIN, 64, spaceLine(input), 8.5);
  first.fill(INK);
  first.text(paper.width - MARGIN, 48, translate("Scale 1:{0}", { 0: scale }), 11, true, "right");
  first.text(paper.width - MARGIN, 59, translate("{0}, printed at actual size", { 0: paper.name }), 7, false, "right");
  drawScaleBar(first, scale);

  const pages = [first];
  if (beside) drawTable(first, paper.width - MARGIN - TABLE_WIDTH, PLAN_TOP, TABLE_WIDTH, rows, rows.length);
  else {
    const perPage = rowsPerPage(paper);
    for (let start = 0; start < rows.length; start += perPage) {
      const page = new PageCanvas(paper.width, paper.height);
      page.fill(INK);
      page.text(MARGIN, 48, cutText(input.showName, paper.width / 2, 12, true), 12, true);
      drawTable(page, MARGIN, 66, paper.width - 2 * MARGIN, rows.slice(start, start + perPage), start === 0 ? rows.length : null);
      pages.push(page);
    }
  }
  if (pages.length > 1) {
    pages.forEach((page, i) => {
      page.fill(LINES_GREY);
      page.text(paper.width - MARGIN, paper.height - 18, translate("Page {0} of {1}", { 0: i + 1, 1: pages.length }), 7, false, "right");
    });
  }
  return pdfFile(pages, input.showName, input.date);
}

