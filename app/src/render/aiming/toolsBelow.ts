// The stage's toolbar bounds the floating overlays (point tag, measure chips) from below only
// where it sits in the lower half of the picture; the editor keeps it along the top, where it
// must not pull them up to the top edge.
export function toolsTopBelow(canvas: HTMLCanvasElement, rect: DOMRect): number | null {
  const tools = canvas.ownerDocument.querySelector(".stage-tools")?.getBoundingClientRect();
  if (!tools) return null;
  const top = tools.top - rect.top;
  return top > rect.height / 2 ? top : null;
}
