import { translatable, translate } from "../../base/i18n";
import type { LandingSurface } from "../../render/aiming/landingSurface";
import type { PointTagInfo, PointTagText } from "../../render/aiming/pointThrows";
import { formatLength, formatSizes, type Units } from "../../base/units/units";

// The texts of the tag beside a beam's footprint: how far the spot is from the lens (in bold),
// how big it is there, and what it lands on.

const WALLS = {
  back: translatable("Back wall"),
  front: translatable("Front wall"),
  left: translatable("Left wall"),
  right: translatable("Right wall"),
} as const;

function surfaceText(surface: LandingSurface | null, units: Units, objectName: (id: string) => string | null): string | null {
  if (!surface) return null;
  switch (surface.kind) {
    case "floor":
      return translate("Floor");
    case "ceiling":
      return translate("Ceiling");
    case "top":
      return objectName(surface.id);
    case "side": {
      const name = objectName(surface.id);
      return name === null ? null : translate("{0} · {1} up", { 0: name, 1: formatLength(surface.height, units) });
    }
    case "wall":
      return translate("{0} · {1} up", { 0: translate(WALLS[surface.wall]), 1: formatLength(surface.height, units) });
  }
}

export function pointTagText(info: PointTagInfo, units: Units, objectName: (id: string) => string | null): PointTagText {
  const distance = formatLength(info.distance, units);
  const template = info.size ? translate("{0} · spot {1}", { 1: formatSizes([info.size.short, info.size.long], units) }) : "{0}";
  const at = template.indexOf("{0}");
  const first: [string, string, string] = at < 0 ? [template, distance, ""] : [template.slice(0, at), distance, template.slice(at + 3)];
  return {
    first,
    surface: surfaceText(info.surface, units, objectName),
    title: translate("From the lens to the spot, and the spot's size there, from the beam angle in the fixture's profile"),
  };
}
