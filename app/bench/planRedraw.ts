// One redraw of the on-screen floor plan, bundled into a page for the plan benchmark: the
// scene of a show, its labels and the drawing on a 2D canvas of the given size.
import { planScene } from "../src/showPanels/floorPlan/planScene";
import { drawScreenPlan, symbolRadius } from "../src/showPanels/floorPlan/drawScreenPlan";
import { fitView, toScreen } from "../src/showPanels/floorPlan/planView";
import { screenLabels } from "../src/showPanels/floorPlan/screenLabels";
import type { ShowDocument } from "../src/show/showDocument";
import { planLibrary } from "../src/show/plan/planFixtures";

export function redrawTimes(show: ShowDocument, width: number, height: number, runs: number): number[] {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  document.body.append(canvas);
  const ctx = canvas.getContext("2d")!;
  const size = { width, height };
  const times: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    const scene = planScene(show, (id) => planLibrary.get(id), []);
    const view = { ...fitView(scene.room, [], size), zoom: 40 };
    const symbols = scene.items.flatMap((item) => {
      if (item.kind !== "fixture") return [];
      const [x, y] = toScreen(view, size, item.x, item.z);
      return [{ id: item.id, x, y, r: symbolRadius(item.plan, view.zoom), lines: [item.name, item.address] }];
    });
    const labels = screenLabels(symbols, view.zoom);
    drawScreenPlan(ctx, { size, view, scene, selected: new Set(), moved: new Map(), labels, box: null, guides: [], marks: [] });
    // Wait for the canvas to take the drawing, not only for the calls to be queued.
    ctx.getImageData(0, 0, 1, 1);
    times.push(performance.now() - start);
  }
  canvas.remove();
  return times;
}
