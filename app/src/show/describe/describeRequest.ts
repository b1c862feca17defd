// What Describe sends the assistant service besides the sentence: a catalogue of what the
// page can place (built-in fixtures, object kinds, presets, spaces) and a summary of the show.
import type { FixtureProfile } from "../../library/profile";
import { trimNumber } from "../../base/units/units";
import type { ModeSource } from "../linkedGroups";
import { OBJECT_KINDS } from "../objectKinds";
import { paramOptions } from "../layout/objectParams";
import { footprintOf } from "../layout/patchChecks";
import { placementChoices, totemRule } from "../layout/placement";
import { PRESETS } from "../layout/presets";
import type { ShowDocument } from "../showDocument";
import { SPACES } from "../spaces/spaceCatalogue";
import { spaceFurnitureObjects } from "../spaces/spaceFurniture";
import { effectiveSpace } from "../spaces/spaceEdit";
import type { SpaceDefinition } from "../space";
import { describeCandidates, type CandidateLibrary } from "./describeCandidates";

const MAX_OBJECTS = 60;

export const USUAL_FIXTURES: ReadonlySet<string> = new Set([
  "generic/uplight-rgbwa-uv", "generic/pixel-tube-rgb", "generic/spot", "generic/wash-rgbw",
  "generic/derby-rgbw", "generic/strobe", "generic/laser-rg", "generic/par-bar-4",
]);

export interface CatalogFixture {
  id: string;
  name: string;
  category: string;
  modes: string[];
  canAlsoGo: string[];
  usual?: true;
}

export interface DescribeCatalog {
  fixtures: CatalogFixture[];
  kinds: { id: string; label: string; params: { key: string; type: string; options?: string[]; unit?: string }[] }[];
  presets: { id: string; label: string; description: string; size?: string; count?: string; one?: string }[];
  spaces: { id: string; name: string; size: string; walls: boolean; comesWith: string }[];
}

export interface DescribeLibrarySource extends ModeSource {
  get(id: string): FixtureProfile | undefined;
  builtIn: readonly FixtureProfile[];
}

const size = (w: number, d: number): string => `${trimNumber(w)} × ${trimNumber(d)} m`;

// Where else a profile may go besides the floor.
function canAlsoGo(profile: FixtureProfile): string[] {
  const choices = placementChoices(profile);
  const out: string[] = [];
  if (choices.includes("hanging")) out.push("truss");
  if (choices.includes("truss-top")) out.push("truss-top");
  const rule = totemRule(profile);
  if (rule === "top") out.push("totems", "stands");
  else if (rule === "inside") out.push("totems");
  return out;
}

export function catalogFixture(profile: FixtureProfile): CatalogFixture {
  const entry: CatalogFixture = {
    id: profile.id,
    name: `${profile.manufacturer} ${profile.model}`,
    category: profile.category,
    modes: profile.modes.map((m) => m.id),
    canAlsoGo: canAlsoGo(profile),
  };
  if (USUAL_FIXTURES.has(profile.id)) entry.usual = true;
  return entry;
}

// A space's furniture counted by kind: "1 dance-floor, 12 table (10 chairs)".
function comesWith(space: SpaceDefinition): string {
  const counts = new Map<string, number>();
  let chairs = 0;
  for (const item of spaceFurnitureObjects(space)) {
    counts.set(item.kind, (counts.get(item.kind) ?? 0) + 1);
    if (item.kind === "table") chairs = Number(item.params.chairs ?? 0);
  }
  return [...counts].map(([kind, n]) => (kind === "table" ? `${n} table (${chairs} chairs)` : `${n} ${kind}`)).join(", ");
}

function spaceEntry(space: SpaceDefinition): DescribeCatalog["spaces"][number] {
  return { id: space.id, name: space.name ?? space.id, size: size(space.widthM, space.depthM), walls: space.leftWall && space.rightWall, comesWith: comesWith(space) };
}

// The catalogue, in the source language; a page makes it once.
export function describeCatalog(library: Pick<DescribeLibrarySource, "builtIn">): DescribeCatalog {
  return {
    fixtures: library.builtIn.map(catalogFixture),
    kinds: OBJECT_KINDS.map((kind) => ({
      id: kind.id,
      label: kind.label,
      params: kind.params.map((p) => {
        const param: { key: string; type: string; options?: string[]; unit?: string } = { key: p.key, type: p.type };
        if (p.type === "choice") {
          const options = p.key === "model" ? paramOptions(kind.id, p, {}).filter((o) => o.value.startsWith("generic/")) : paramOptions(kind.id, p, {});
          param.options = options.map((o) => o.value);
        }
        if (p.type === "number" && p.step !== 1) param.unit = "m";
        return param;
      }),
    })),
    presets: PRESETS.map((preset) => {
      const entry: DescribeCatalog["presets"][number] = { id: preset.id, label: preset.label, description: preset.description };
      if (preset.count) {
        entry.count = `${preset.count.label}, ${preset.count.min}–${preset.count.max}`;
        entry.one = preset.summary(1, "metric");
      }
      return entry;
    }),
    spaces: SPACES.map(spaceEntry),
  };
}

export interface ShowSummary {
  space: string;
  room?: { size: string; walls: string[]; roof: string };
  haze: number;
  objects: { name: string; kind: string; at: [number, number] }[];
  moreObjects: number;
  lights: { fixture: string; mode: string; count: number; universe: number; channels: [number, number]; names: string[] }[];
  selection: string[];
  ownFixtures: CatalogFixture[];
}

const r1 = (v: number): number => Math.round(v * 10) / 10 || 0;

// The show as the service reads it.
export function describeShow(show: ShowDocument, library: DescribeLibrarySource, selectedIds: readonly string[]): ShowSummary {
  const visible = (show.objects ?? []).filter((o) => !o.hidden);
  const groups = new Map<string, ShowSummary["lights"][number]>();
  for (const f of show.fixtures) {
    const key = JSON.stringify([f.fixtureId, f.modeId, f.universe]);
    const end = f.address + footprintOf(library, f) - 1;
    const group = groups.get(key);
    if (group) {
      group.count++;
      group.channels = [Math.min(group.channels[0], f.address), Math.max(group.channels[1], end)];
      group.names.push(f.name);
    } else groups.set(key, { fixture: f.fixtureId, mode: f.modeId, count: 1, universe: f.universe, channels: [f.address, end], names: [f.name] });
  }
  const selected = new Set(selectedIds);
  const builtIn = new Set(library.builtIn.map((p) => p.id));
  const own = [...new Set(show.fixtures.map((f) => f.fixtureId))].filter((id) => !builtIn.has(id));
  const summary: ShowSummary = {
    space: show.space ?? "generic-stage",
    haze: show.haze,
    objects: visible.slice(0, MAX_OBJECTS).map((o) => ({ name: o.name ?? o.kind, kind: o.kind, at: [r1(o.position[0]), r1(o.position[2])] })),
    moreObjects: Math.max(0, visible.length - MAX_OBJECTS),
    lights: [...groups.values()],
    selection: [
      ...show.fixtures.filter((f) => selected.has(f.id)).map((f) => f.name),
      ...(show.objects ?? []).filter((o) => selected.has(o.id)).map((o) => o.name ?? o.kind),
    ],
    ownFixtures: own.map((id) => library.get(id)).filter((p): p is FixtureProfile => p !== undefined).map(catalogFixture),
  };
  if (show.spaceEdit && SPACES.some((s) => s.id === summary.space)) {
    const space = effectiveSpace(show);
    const walls = (["back", "left", "right", "front"] as const).filter((w) => space[`${w}Wall`]);
    summary.room = {
      size: size(space.widthM, space.depthM) + (space.heightM !== undefined ? `, ${trimNumber(space.heightM)} m high` : ""),
      walls,
      roof: space.roof,
    };
  }
  return summary;
}

export type RequestLibrary = DescribeLibrarySource & CandidateLibrary & {
  loadOpen(ids: readonly string[]): Promise<void>;
};

export interface RequestInput {
  sentence: string;
  language: string;
  answers: readonly { question: string; answer: string }[];
  show: ShowDocument;
  selectedIds: readonly string[];
}

let catalogOnce: { library: object; catalog: DescribeCatalog } | null = null;

// The whole request: the sentence, the catalogue (made once per library), the show and the
// library fixtures the sentence names, their open-library files loaded first (a failure is ignored).
export async function describeRequest(library: RequestLibrary, input: RequestInput): Promise<Record<string, unknown>> {
  if (catalogOnce?.library !== library) catalogOnce = { library, catalog: describeCatalog(library) };
  const catalog = catalogOnce.catalog;
  const known = [...catalog.fixtures.map((f) => f.id), ...input.show.fixtures.map((f) => f.fixtureId)];
  const ids = describeCandidates(input.sentence, library, known);
  if (ids.length > 0) await library.loadOpen(ids).catch(() => undefined);
  const candidates = ids.map((id) => library.get(id)).filter((p): p is FixtureProfile => p !== undefined).map(catalogFixture);
  const request: Record<string, unknown> = {
    sentence: input.sentence.trim(),
    language: input.language,
    catalog,
    show: describeShow(input.show, library, input.selectedIds),
  };
  if (input.answers.length > 0) request.answers = input.answers;
  if (candidates.length > 0) request.candidates = candidates;
  return request;
}
