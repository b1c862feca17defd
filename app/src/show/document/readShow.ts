import { upgradeShow, isPlainObject } from "../upgradeShow";
import { plainShowServices, type ShowServices } from "../showServices";
import { isMovingHeadCategory } from "../linkedGroups";
import { resolveAttachments } from "../layout/attachments";
import { fixturePlacement } from "../layout/placement";
import { hungOn, nearestTruss } from "../layout/trusses";
import { checkSpaceEdit } from "../spaces/spaceEdit";
import { isKnownSpace, spaceById } from "../spaces/spaceCatalogue";
import { readAutoloops, readReadyMadeLoops } from "../sceneRecords/readAutoloops";
import { readReadyMade, readScenes } from "../sceneRecords/readScenes";
import {
  DEFAULT_HAZE, DEFAULT_SPACE, SHOW_VERSION, defaultStage, nowIso,
  type AttachRecord, type CustomFixture, type ParamValue, type ShowDocument, type ShowFixture,
  type ShowObject, type Vec3,
} from "../showDocument";

// Reads whatever load_show returned into a current, valid document. Only the texts of
// upgradeShow and a missing fixtures list fail; every other fault is repaired silently.

export type ShowRead = { ok: true; show: ShowDocument } | { ok: false; error: string };

const CUSTOM_PREFIXES = ["user/", "ofl/", "qlcplus/"];
export const isCustomFixtureId = (id: string): boolean => CUSTOM_PREFIXES.some((p) => id.startsWith(p));

export function readShow(value: unknown, services: ShowServices = plainShowServices, now = Date.now()): ShowRead {
  if (value === null || value === undefined) {
    services.setShowLayer([]);
    return { ok: true, show: deriveShow(defaultStage(now), services) };
  }
  const upgraded = upgradeShow(value);
  if (!upgraded.ok) return upgraded;
  const doc = upgraded.value;
  if (!Array.isArray(doc.fixtures)) return { ok: false, error: "show.json is damaged: it has no fixtures list" };

  const customFixtures = Array.isArray(doc.customFixtures)
    ? (doc.customFixtures.filter(
        (def) =>
          isPlainObject(def) && typeof def.id === "string" && isCustomFixtureId(def.id) &&
          services.validateProfile(def).length === 0,
      ) as CustomFixture[])
    : [];
  services.setShowLayer(customFixtures);

  const fixtures: ShowFixture[] = [];
  for (const entry of doc.fixtures) {
    const fixture = readFixture(entry, services);
    if (fixture) fixtures.push(fixture);
  }

  const show: ShowDocument = {
    version: SHOW_VERSION,
    fixtures,
    haze: typeof doc.haze === "number" && doc.haze >= 0 && doc.haze <= 1 ? doc.haze : DEFAULT_HAZE,
    updatedAt: typeof doc.updatedAt === "string" ? doc.updatedAt : nowIso(now),
  };
  if (typeof doc.space === "string") show.space = doc.space;
  const spaceId = show.space ?? DEFAULT_SPACE;
  const spaceEdit = checkSpaceEdit(doc.spaceEdit, isKnownSpace(spaceId) ? spaceById(spaceId) : null);
  if (spaceEdit) show.spaceEdit = { ...spaceEdit };
  if (typeof doc.roomLight === "number" && doc.roomLight > 0 && doc.roomLight <= 1) show.roomLight = doc.roomLight;

  const objects = readObjects(doc.objects);
  if (objects.length > 0) show.objects = objects;
  if (customFixtures.length > 0) show.customFixtures = customFixtures;

  const fixtureIds = new Set(fixtures.map((f) => f.id));
  const headIds = new Set(fixtures.filter((f) => isMovingHeadCategory(services.category(f.fixtureId))).map((f) => f.id));
  const sets = { fixtureIds, headIds };
  const scenes = readScenes(doc.scenes, sets);
  const readyMade = readReadyMade(doc.readyMade, sets);
  const autoloops = readAutoloops(doc.autoloops, sets);
  const readyMadeLoops = readReadyMadeLoops(doc.readyMadeLoops, sets);
  if (scenes.length > 0) show.scenes = scenes;
  if (readyMade.length > 0) show.readyMade = readyMade;
  if (autoloops.length > 0) show.autoloops = autoloops;
  if (readyMadeLoops.length > 0) show.readyMadeLoops = readyMadeLoops;

  return { ok: true, show: deriveShow(show, services) };
}

function readFixture(entry: unknown, services: ShowServices): ShowFixture | null {
  if (!isPlainObject(entry)) return null;
  const { id, name, fixtureId, modeId, universe, address, position, rotation } = entry;
  if (typeof id !== "string" || typeof name !== "string") return null;
  if (typeof fixtureId !== "string" || typeof modeId !== "string") return null;
  if (!Number.isInteger(universe) || !Number.isInteger(address)) return null;
  if (!isVec3(position) || !isVec3(rotation)) return null;
  const fixture = { ...entry } as ShowFixture;
  fixture.position = [...position];
  fixture.rotation = [...rotation];
  fixture.modeId = services.currentModeId(fixtureId, modeId);
  if ("attach" in fixture) {
    const attach = readAttach(fixture.attach);
    if (attach) fixture.attach = attach;
    else delete fixture.attach;
  }
  if ("housing" in fixture && typeof fixture.housing !== "string") delete fixture.housing;
  return fixture;
}

function readObjects(value: unknown): ShowObject[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  const objects: ShowObject[] = [];
  for (const entry of value) {
    if (!isPlainObject(entry)) continue;
    const { id, kind, ref, position, rotation } = entry;
    if (typeof id !== "string" || id === "" || seen.has(id)) continue;
    if (typeof kind !== "string" || typeof ref !== "string") continue;
    if (!isVec3(position) || !isVec3(rotation)) continue;
    seen.add(id);
    const object: ShowObject = { id, kind, ref, position: [...position], rotation: [...rotation] };
    if (typeof entry.name === "string") object.name = entry.name;
    if (isPlainObject(entry.params)) {
      const params: Record<string, ParamValue> = {};
      for (const [key, v] of Object.entries(entry.params)) {
        if (typeof v === "string" || typeof v === "boolean" || (typeof v === "number" && Number.isFinite(v))) {
          params[key] = v;
        }
      }
      object.params = params;
    }
    const attach = readAttach(entry.attach);
    if (attach) object.attach = attach;
    if (typeof entry.group === "string") object.group = entry.group;
    if (entry.hidden === true) object.hidden = true;
    if (entry.locked === true) object.locked = true;
    objects.push(object);
  }
  return objects;
}

export function readAttach(value: unknown): AttachRecord | null {
  if (!isPlainObject(value)) return null;
  if (typeof value.to !== "string" || typeof value.mount !== "string") return null;
  const attach: AttachRecord = { to: value.to, mount: value.mount };
  if ("t" in value) {
    if (!isFiniteNumber(value.t)) return null;
    attach.t = value.t;
  }
  if ("at" in value) {
    const at = value.at;
    if (!Array.isArray(at) || at.length !== 2 || !at.every(isFiniteNumber)) return null;
    attach.at = [at[0], at[1]];
  }
  if ("turn" in value) {
    if (!isFiniteNumber(value.turn)) return null;
    attach.turn = value.turn;
  }
  return attach;
}

const isFiniteNumber = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
const isVec3 = (v: unknown): v is Vec3 => Array.isArray(v) && v.length === 3 && v.every(isFiniteNumber);

// Brings the derived parts of a document up to date; returns its input when nothing changes:
// lights meant for a truss hang on the nearest one, carried items follow their carriers and
// the custom fixtures are the ones the lights use.
export function deriveShow(show: ShowDocument, services: ShowServices = plainShowServices): ShowDocument {
  return syncCustomFixtures(resolveAttachments(hangOnTrusses(show, services)), services);
}

function hangOnTrusses(show: ShowDocument, services: ShowServices): ShowDocument {
  const objects = show.objects ?? [];
  if (!objects.some((o) => o.kind === "truss" && !o.hidden)) return show;
  let fixtures: ShowFixture[] | null = null;
  for (let i = 0; i < show.fixtures.length; i++) {
    const f = show.fixtures[i];
    if (f.attach) continue;
    const placement = fixturePlacement(f, services.profile(f.fixtureId));
    if (placement === "floor") continue;
    const truss = nearestTruss(objects, f.position[0], f.position[2])!;
    fixtures ??= show.fixtures.slice();
    fixtures[i] = hungOn(truss, f, placement === "hanging" ? "under" : "on-top");
  }
  return fixtures ? { ...show, fixtures } : show;
}

function syncCustomFixtures(show: ShowDocument, services: ShowServices): ShowDocument {
  const own = new Map((show.customFixtures ?? []).map((def) => [def.id, def]));
  const ids: string[] = [];
  for (const fixture of show.fixtures) {
    if (isCustomFixtureId(fixture.fixtureId) && !ids.includes(fixture.fixtureId)) ids.push(fixture.fixtureId);
  }
  const next: CustomFixture[] = [];
  for (const id of ids) {
    const def = own.get(id) ?? services.latestDefinition(id);
    if (def) next.push(def);
  }
  next.sort((a, b) => a.id.localeCompare(b.id));
  const current = show.customFixtures ?? [];
  if (next.length === current.length && next.every((def, i) => def === current[i])) return show;
  const out = { ...show };
  if (next.length > 0) out.customFixtures = next;
  else delete out.customFixtures;
  return out;
}
