import { translatable, translate } from "../../base/i18n/translate";
import { genericStage, type SpaceDefinition } from "../space";

// The event spaces a show can stand in: size, walls and roof, surfaces, light and dressing.
// The generic stage comes first, the rest by name.

const banquetHall: SpaceDefinition = {
  id: "banquet-hall",
  name: translatable("Banquet hall"),
  description: translatable("A walled hall with a flat ceiling, parquet floor, round tables and a white dance floor."),
  estimates: "Chandeliers and drapes are typical of such halls, not of one venue.",
  widthM: 16,
  depthM: 22,
  heightM: 4.5,
  backWall: true,
  leftWall: true,
  rightWall: true,
  frontWall: true,
  roof: "flat",
  floor: { color: "#6b4a30", roughness: 0.55, texture: "parquet" },
  walls: { color: "#b8a88e", roughness: 0.92, texture: "wallpaper" },
  ceiling: { color: "#e4ded2", roughness: 0.95 },
  ambient: { sky: "#a89c88", ground: "#2a2018", intensity: 0.35 },
  background: "#0c0a08",
  drapes: [{ wall: "back", fromM: -8, toM: 8, heightM: 4.5, color: "#efe8dc", foldM: 0.07, pitchM: 0.25 }],
  chandeliers: { at: [[-4, 6], [4, 6], [-4, 12.5], [4, 12.5]], diameterM: 1.2, dropM: 0.9 },
  furniture: [
    { kind: "dance-floor", sizeM: [6, 6], centerZ: 2, style: "white" },
    { kind: "round-tables", area: [-7.8, -1.5, 7.8, 17.5], spacingM: 3.3 },
  ],
};

const conferenceHall: SpaceDefinition = {
  id: "conference-hall",
  name: translatable("Conference hall"),
  description: translatable("A hotel meeting room with carpet tiles, a low ceiling and cocktail tables around a checkered floor."),
  estimates: "Sizes follow a typical divisible meeting room.",
  widthM: 14,
  depthM: 18,
  heightM: 4,
  backWall: true,
  leftWall: true,
  rightWall: true,
  frontWall: true,
  roof: "flat",
  floor: { color: "#3c4450", roughness: 0.95, texture: "carpet-tile" },
  walls: { color: "#8a8c90", roughness: 0.95, texture: "acoustic-panels" },
  ceiling: { color: "#d8d8d4", roughness: 0.95, texture: "ceiling-tiles" },
  ambient: { sky: "#9aa0aa", ground: "#1c1e22", intensity: 0.4 },
  background: "#0a0a0c",
  drapes: [{ wall: "back", fromM: -5, toM: 5, heightM: 4, color: "#121216" }],
  furniture: [
    { kind: "dance-floor", sizeM: [4.8, 4.8], centerZ: 1.4, style: "checker" },
    { kind: "cocktail-tables", area: [-6.6, -1.5, 6.6, 13.5], spacingM: 2.4 },
  ],
};

const hotelBallroom: SpaceDefinition = {
  id: "hotel-ballroom",
  name: translatable("Hotel ballroom"),
  description: translatable("A large ballroom with a high coffered ceiling, chandeliers and round tables."),
  estimates: "Sizes follow a typical large hotel ballroom.",
  widthM: 20,
  depthM: 28,
  heightM: 6,
  backWall: true,
  leftWall: true,
  rightWall: true,
  frontWall: true,
  roof: "flat",
  floor: { color: "#5a2a30", roughness: 0.95, texture: "carpet" },
  walls: { color: "#8c6e50", roughness: 0.7, texture: "paneling" },
  ceiling: { color: "#e8e0cc", roughness: 0.9, texture: "coffers" },
  ambient: { sky: "#b0a080", ground: "#2a1a16", intensity: 0.35 },
  background: "#0c0806",
  drapes: [
    { wall: "back", fromM: -10, toM: 10, heightM: 6, color: "#5a1820", foldM: 0.08, pitchM: 0.3 },
    { wall: "left", fromM: 0, toM: 22, heightM: 1.2, color: "#5a1820" },
    { wall: "right", fromM: 0, toM: 22, heightM: 1.2, color: "#5a1820" },
  ],
  chandeliers: { at: [[-5, 6], [5, 6], [-5, 13], [5, 13], [-5, 20], [5, 20]], diameterM: 1.6, dropM: 1.4 },
  furniture: [
    { kind: "dance-floor", sizeM: [7.2, 7.2], centerZ: 2.4, style: "checker" },
    { kind: "round-tables", area: [-9.6, -1.5, 9.6, 23], spacingM: 3.4 },
  ],
};

// Festoons over the garden's dance floor: a box of spans with two crossings.
const GARDEN_POLES = { left: -6.5, right: 6.5, back: -1, middle: 2.4, front: 5.8 };
const gp = GARDEN_POLES;

const outdoorGarden: SpaceDefinition = {
  id: "outdoor-garden",
  name: translatable("Outdoor garden"),
  description: translatable("An open lawn under the night sky with hedges, trees and festoon lights."),
  estimates: "The tree line and hedges are drawn to suggest a garden, not measured.",
  widthM: 40,
  depthM: 28,
  behindM: 12,
  backWall: false,
  leftWall: false,
  rightWall: false,
  frontWall: false,
  roof: "none",
  floor: { color: "#3a5a28", roughness: 0.95, texture: "lawn-striped" },
  ambient: { sky: "#34406a", ground: "#10140c", intensity: 0.45 },
  background: "#0b1733",
  sky: { zenith: "#060b1e", horizon: "#24365c", stars: 700 },
  hedges: [
    { from: [-19, -14], to: [-19, 22], heightM: 1.4, depthM: 0.9, color: "#2c4422" },
    { from: [19, -14], to: [19, 22], heightM: 1.4, depthM: 0.9, color: "#2c4422" },
    { from: [-19, 23], to: [-3, 23], heightM: 1.2, depthM: 0.8, color: "#2c4422" },
    { from: [3, 23], to: [19, 23], heightM: 1.2, depthM: 0.8, color: "#2c4422" },
  ],
  stringLights: [
    { from: [-17.5, -12], to: [-17.5, 20], heightM: 3.2, sagM: 0.35, spanM: 6.4 },
    { from: [17.5, -12], to: [17.5, 20], heightM: 3.2, sagM: 0.35, spanM: 6.4 },
    { from: [-17.5, 21.5], to: [17.5, 21.5], heightM: 3.2, sagM: 0.35, spanM: 7 },
  ],
  treeLine: { offsetM: 3, heightM: [7, 12], color: "#1d2a17" },
  furniture: [
    { kind: "dance-floor", sizeM: [7.2, 7.2], centerZ: 2.4, style: "wood" },
    { kind: "round-tables", area: [-13, -1.5, 13, 17], spacingM: 3.4 },
    {
      kind: "festoons",
      heightM: 4,
      sagM: 0.45,
      poles: true,
      spans: [
        [[gp.left, gp.back], [gp.right, gp.back]],
        [[gp.left, gp.front], [gp.right, gp.front]],
        [[gp.left, gp.back], [gp.left, gp.front]],
        [[gp.right, gp.back], [gp.right, gp.front]],
        [[gp.left, gp.back], [gp.right, gp.middle]],
        [[gp.right, gp.back], [gp.left, gp.middle]],
        [[gp.left, gp.middle], [gp.right, gp.front]],
        [[gp.right, gp.middle], [gp.left, gp.front]],
      ],
    },
    {
      kind: "trees",
      at: [
        [-16, -13, 7], [-8, -14, 6], [0, -14.5, 8], [8, -14, 6], [16, -13, 7],
        [-16.5, -4, 6], [16.5, -4, 6], [-16.5, 5, 5.5], [16.5, 5, 5.5],
        [-16.5, 13, 6.5], [16.5, 13, 6.5], [-16, 20.5, 5], [16, 20.5, 5],
      ],
    },
  ],
};

const weddingTent: SpaceDefinition = {
  id: "wedding-tent",
  name: translatable("Wedding tent"),
  description: translatable("A pitched marquee with vinyl walls, festoons under the roof and round tables."),
  estimates: "Sizes follow a common 12 m frame tent.",
  widthM: 12,
  depthM: 24,
  heightM: 3,
  ridgeM: 5.5,
  backWall: true,
  leftWall: true,
  rightWall: true,
  frontWall: true,
  roof: "pitched",
  floor: { color: "#4a6a32", roughness: 0.95, texture: "lawn" },
  walls: { color: "#f2f0ea", roughness: 0.85, texture: "tent-vinyl" },
  ceiling: { color: "#f2f0ea", roughness: 0.85, texture: "tent-vinyl" },
  ambient: { sky: "#c8c4bc", ground: "#1a2214", intensity: 0.4 },
  background: "#0a0a0a",
  drapes: [
    { wall: "roof", fromM: -4, toM: 20, heightM: 2.5, color: "#f6f1e6", foldM: 0.05, pitchM: 0.35 },
    { wall: "back", fromM: -6, toM: 6, heightM: 3, color: "#f6f1e6" },
  ],
  furniture: [
    { kind: "dance-floor", sizeM: [6, 4.8], centerZ: 1.4, style: "wood" },
    { kind: "round-tables", area: [-5.8, -1.5, 5.8, 19.5], spacingM: 3.3 },
    {
      kind: "festoons",
      heightM: 2.85,
      sagM: 0.35,
      poles: false,
      spans: [0, 3, 6, 9, 12, 15, 18].map((z): [[number, number], [number, number]] => [[-5.9, z], [5.9, z]]),
    },
  ],
};

export const SPACES: readonly SpaceDefinition[] = [genericStage, banquetHall, conferenceHall, hotelBallroom, outdoorGarden, weddingTent];

// The catalogue's space of that id; an unknown id draws the generic stage.
export function spaceById(id: string | undefined): SpaceDefinition {
  return SPACES.find((s) => s.id === id) ?? genericStage;
}

export function isKnownSpace(id: string | undefined): boolean {
  return SPACES.some((s) => s.id === id);
}

// A space's name and description in the user's language.
export const spaceName = (space: Pick<SpaceDefinition, "id" | "name">): string => translate(space.name ?? space.id);
export const spaceDescription = (space: Pick<SpaceDefinition, "description">): string => translate(typeof space.description === "string" ? space.description : "");
