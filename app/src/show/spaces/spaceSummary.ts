// A space in one line: its size, and what encloses it ("16 × 22 × 4.5 m, 4.5 m ceiling").
import { translate } from "../../base/i18n/translate";
import { formatRoomSize, type Units } from "../../base/units/units";
import type { SpaceDefinition } from "../space";

type SizedSpace = Pick<SpaceDefinition, "widthM" | "depthM" | "behindM" | "heightM" | "ridgeM" | "roof" | "backWall" | "leftWall" | "rightWall" | "frontWall">;

// Width × length (depth and the ground behind) and, with a roof, its height (pitched: the ridge).
export function spaceSizeText(space: SizedSpace, units: Units): string {
  const sizes = [space.widthM, space.depthM + (space.behindM ?? 0)];
  if (space.roof !== "none" && space.heightM !== undefined) sizes.push(space.roof === "pitched" ? (space.ridgeM ?? space.heightM) : space.heightM);
  return formatRoomSize(sizes, units);
}

export function spaceSummary(space: SizedSpace, units: Units): string {
  const size = spaceSizeText(space, units);
  const length = (m: number) => formatRoomSize([m], units);
  const height = space.heightM;
  if (height === undefined) return translate("{0}, open air", { 0: size });
  if (space.roof === "flat") return translate("{0}, {1} ceiling", { 0: size, 1: length(height) });
  if (space.roof === "pitched") return translate("{0}, {1} sides, {2} at the peak", { 0: size, 1: length(height), 2: length(space.ridgeM ?? height) });
  if (space.leftWall || space.rightWall || space.frontWall) return translate("{0}, {1} walls, open above", { 0: size, 1: length(height) });
  if (space.backWall) return translate("{0}, {1} back wall, open above", { 0: size, 1: length(height) });
  return translate("{0}, open air", { 0: size });
}
