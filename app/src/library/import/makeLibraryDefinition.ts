// Turns one definition in the Open Fixture Library schema into a fixture profile:
// channels named in lumvik's vocabulary, grouped into blocks, strobe, rotation and
// wheel capabilities as range tables, typical values where data is missing.

import type { FixtureProfile } from "../profile";
import { validateProfile } from "../validate";
import { autoBlocks, pixelBlocks, unitBlocks, type BlockDraft } from "./blocks";
import { buildChannelTable, isSetOfUnits, type ChannelTable } from "./channelTable";
import { nameChannel, wordKey, type Hint } from "./channelNaming";
import { channelPixel, hintOf, pickCategory, planUnits, type Category, type ModeChannel, type UnitDraft } from "./lights";
import { expandModes, type ExpandedMode } from "./modeChannels";
import {
  Estimates,
  normalisePhysical,
  normaliseRotation,
  normaliseShutter,
  normaliseWheel,
  PictureDealer,
  unitPhysical,
} from "./normalise";
import type { LibraryName, OflCapability, OflDefinition, SourceDescription } from "./oflSchema";
import { openLibraryId } from "./openLibraryId";
import { rotationTable, shutterTable, strobeValues, wheelTable, type RangeDraft, type WheelDraft } from "./rangeTables";
import { revisionHash } from "./revisionHash";
import { hasWord, parseAngle } from "./text";

export type ConversionResult = { def: FixtureProfile } | { skip: string };

export const kLicenseLines: Record<LibraryName, string> = {
  ofl: "Open Fixture Library, MIT License, © Florian Edelmann, Felix Edelmann and the library's contributors",
  qlcplus: "QLC+ fixture definitions, Apache License 2.0, © Massimo Callegari and the QLC+ contributors",
  gdtf: "GDTF file (DIN SPEC 15800); its author keeps its rights",
  manual: "",
};

export const kLibraryNames: Record<LibraryName, string> = {
  ofl: "Open Fixture Library",
  qlcplus: "QLC+",
  gdtf: "the GDTF file",
  manual: "the manual",
};

const kOflSite = "https://open-fixture-library.org/";
const kWheelNames = /^(colorWheel|gobo|rotatingGobo|laserColor|laserPattern|derbyColor\d*)$/;
const kRotationNames = new Set(["rotation", "mirror", "goboRotation", "prism"]);
const kUnitTargets = ["derby", "flash", "laser"];

interface ModeDraft {
  mode: ExpandedMode;
  channels: ModeChannel[];
}

function nameModes(modes: ExpandedMode[], table: ChannelTable, hint: Hint, definition: OflDefinition, several: boolean): ModeDraft[] {
  return modes.map((mode) => ({
    mode,
    channels: mode.keys.map((key, i) => ({
      key,
      name: nameChannel(key, table, hint, definition),
      pixel: channelPixel(key, i, mode.channelPixels, table, several),
      units: [],
    })),
  }));
}

function allNames(drafts: ModeDraft[]): Set<string> {
  return new Set(drafts.flatMap((d) => d.channels.map((c) => c.name)));
}

// Renames that depend on the category: numbered derby colours, lens rotation as mirror.
function renameForCategory(drafts: ModeDraft[], category: Category, table: ChannelTable): void {
  const derbyNumber = new Map<string, string>();
  for (const { channels } of drafts) {
    for (const c of channels) {
      if (c.key === null) continue;
      const words = wordKey(table.entries.get(c.key), c.key);
      if (category === "derby" && c.name === "derbyColor") {
        if (!derbyNumber.has(words)) derbyNumber.set(words, derbyNumber.size === 0 ? "derbyColor" : `derbyColor${derbyNumber.size + 1}`);
        c.name = derbyNumber.get(words)!;
      }
      if (category.startsWith("moving-head") && c.name === "rotation" && hasWord(words, "lens") && !hasWord(words, "offset")) {
        c.name = "mirror";
      }
    }
  }
}

function capabilitiesOf(table: ChannelTable, key: string | null): OflCapability[] {
  if (key === null) return [];
  const entry = table.entries.get(key);
  return entry?.capabilities ?? [];
}

function blocksOf(draft: ModeDraft, several: boolean, movingHead: boolean): BlockDraft[] {
  if (several) return unitBlocks(draft.channels);
  if (!movingHead && draft.channels.some((c) => c.pixel !== undefined)) return pixelBlocks(draft.channels);
  return autoBlocks(
    draft.channels.map((c) => c.name),
    movingHead,
  );
}

function physicalFrom(definition: OflDefinition, category: Category, several: boolean, drafts: ModeDraft[], table: ChannelTable): Record<string, unknown> {
  const physical: Record<string, unknown> = {};
  const source = definition.physical ?? {};
  if (Array.isArray(source.dimensions)) physical.sizeMm = source.dimensions.map(Number);
  const lens = source.lens?.degreesMinMax;
  const movingHead = category.startsWith("moving-head");
  if (Array.isArray(lens) && lens.length === 2 && !several) {
    const [a, b] = lens.map(Number);
    if (a === b) physical.beamAngleDeg = a;
    else if (movingHead) physical.zoomDeg = [Math.min(a, b), Math.max(a, b)];
    else physical.beamAngleDeg = Math.max(a, b);
  }
  if (movingHead) {
    const largestAngle = (name: string): number | undefined => {
      let best: number | undefined;
      for (const { channels } of drafts) {
        for (const c of channels) {
          if (c.name !== name) continue;
          for (const cap of capabilitiesOf(table, c.key)) {
            for (const v of [cap.angleStart, cap.angleEnd, cap.angle]) {
              const angle = parseAngle(v);
              if (angle !== undefined && (best === undefined || angle > best)) best = angle;
            }
          }
        }
      }
      return best;
    };
    const pan = Number(source.focus?.panMax) || largestAngle("pan");
    const tilt = Number(source.focus?.tiltMax) || largestAngle("tilt");
    if (pan) physical.panDeg = pan;
    if (tilt) physical.tiltDeg = tilt;
  }
  return physical;
}

function skipReason(definition: OflDefinition): string | undefined {
  if (definition.matrix) return undefined;
  const categories = Array.isArray(definition.categories) ? definition.categories : [];
  const blocked = categories.find((c) => c === "Smoke" || c === "Hazer" || c === "Fan");
  return blocked ? `lumvik can't draw a ${blocked.toLowerCase()} yet` : undefined;
}

export function makeLibraryDefinition(definition: OflDefinition, source: SourceDescription): ConversionResult {
  if (!definition || typeof definition !== "object" || Array.isArray(definition)) return { skip: "it is not a fixture definition" };
  const blocked = skipReason(definition);
  if (blocked) return { skip: blocked };

  const table = buildChannelTable(definition);
  const several = isSetOfUnits(table);
  const hint = hintOf(definition, table.pixelKeys.length, several);
  const modes = expandModes(Array.isArray(definition.modes) ? definition.modes : [], table);
  let drafts = nameModes(modes, table, hint, definition, several);
  const category = pickCategory(definition, allNames(drafts), table.pixelKeys.length, several, hint);
  if (!category) return { skip: "it has no pan and tilt, pixels or color channels lumvik can draw" };
  if (hint && category !== hint) drafts = nameModes(modes, table, undefined, definition, several);
  renameForCategory(drafts, category, table);

  const dimensions = Array.isArray(definition.physical?.dimensions) ? definition.physical!.dimensions : undefined;
  let units: UnitDraft[] = [];
  if (several) {
    const plan = planUnits(table, drafts.map((d) => d.channels), dimensions);
    units = plan.units;
    for (const d of drafts) for (const c of d.channels) c.units = plan.unitsOf(c.pixel);
  }
  const unitKind = new Map(units.map((u) => [u.id, u.kind]));
  const movingHead = category.startsWith("moving-head");

  // Tables: the first channel of each name wins for the profile's own tables.
  const shutter: Record<string, RangeDraft[]> = {};
  const rotations: Record<string, { table: RangeDraft[]; prism: boolean }> = {};
  const wheels: Record<string, WheelDraft> = {};
  const unitStrobe = new Map<string, ReturnType<typeof strobeValues>>();

  const modesOut = drafts.map((draft) => {
    const blocks = blocksOf(draft, several, movingHead);
    const modeOut: Record<string, unknown> = { id: draft.mode.id, name: draft.mode.name };
    let modeStrobe: ReturnType<typeof strobeValues> | undefined;
    draft.channels.forEach((c, index) => {
      const caps = capabilitiesOf(table, c.key);
      const kinds = c.units.map((u) => unitKind.get(u));
      const ofLaserUnit = kinds.includes("laser");
      if (c.name === "strobe" && caps.length > 0) {
        if (movingHead || kinds.some((k) => k?.startsWith("moving-head"))) {
          shutter["head.strobe"] ??= shutterTable(caps);
        } else if (kUnitTargets.includes(category) || kinds.some((k) => k !== undefined && kUnitTargets.includes(k))) {
          const block = blocks.find((b) => b.members.includes(index));
          if (block) block.shutter = { strobe: shutterTable(caps) };
        } else if (several) {
          for (const u of c.units) if (!unitStrobe.has(u)) unitStrobe.set(u, strobeValues(caps));
        } else {
          modeStrobe ??= strobeValues(caps);
        }
      }
      if (kRotationNames.has(c.name) && !ofLaserUnit && caps.length > 0) {
        rotations[`head.${c.name}`] ??= { table: rotationTable(caps, c.name === "prism"), prism: c.name === "prism" };
      }
      if (kWheelNames.test(c.name) && caps.length > 0 && c.key !== null && !wheels[c.name]) {
        wheels[c.name] = wheelTable(caps, wordKey(table.entries.get(c.key), c.key), definition, c.name.startsWith("derbyColor"));
      }
    });
    modeOut.blocks = blocks.map(({ members: _members, ...block }) => block);
    if (modeStrobe?.strobeOffMax !== undefined) modeOut.strobeOffMax = modeStrobe.strobeOffMax;
    if (modeStrobe?.strobeHz !== undefined) modeOut.strobeHz = modeStrobe.strobeHz;
    return modeOut;
  });

  const estimates = new Estimates();
  const pictures = new PictureDealer();

  // Normalise the tables and gather the profile in its written key order.
  const shutterOut: Record<string, RangeDraft[]> = {};
  for (const [key, t] of Object.entries(shutter)) shutterOut[key] = normaliseShutter(t, estimates);
  const rotationsOut: Record<string, RangeDraft[]> = {};
  for (const [key, r] of Object.entries(rotations)) rotationsOut[key] = normaliseRotation(r.table, r.prism, estimates);
  const wheelsOut: Record<string, unknown> = {};
  for (const [name, wheel] of Object.entries(wheels)) {
    const done = normaliseWheel(name, wheel, estimates, pictures);
    if (done) wheelsOut[name] = done;
  }
  for (const mode of modesOut) {
    for (const block of mode.blocks as Record<string, unknown>[]) {
      const s = block.shutter as Record<string, RangeDraft[]> | undefined;
      if (s) for (const key of Object.keys(s)) s[key] = normaliseShutter(s[key], estimates);
    }
    const hz = mode.strobeHz as number[] | undefined;
    if (hz && !(hz.length === 2 && hz.every((v) => Number.isFinite(v) && v >= 0 && v <= 1000) && hz[1] > 0 && hz[1] >= hz[0])) delete mode.strobeHz;
    const off = mode.strobeOffMax as number | undefined;
    if (off !== undefined && !(Number.isInteger(off) && off >= -1 && off <= 254)) delete mode.strobeOffMax;
  }

  const physical = normalisePhysical(physicalFrom(definition, category, several, drafts, table), category, estimates);

  let unitsOut: Record<string, unknown>[] | undefined;
  if (several) {
    const seen = new Set<string>();
    const kept = units.filter((u) => !seen.has(u.id) && seen.add(u.id));
    unitsOut = kept.map((u, index) => {
      let kind = u.kind;
      if (!kind) {
        kind = "uplight";
        estimates.note(`what ${u.name} is (drawn as a par)`);
      }
      const position = u.positionMm.every((v) => Number.isFinite(v)) ? u.positionMm : [Math.round((index - (kept.length - 1) / 2) * 250), 0, 0];
      const out: Record<string, unknown> = { id: u.id, name: u.name, kind, positionMm: position, physical: unitPhysical(kind, undefined) };
      const strobe = unitStrobe.get(u.id);
      if (strobe?.strobeOffMax !== undefined) out.strobeOffMax = strobe.strobeOffMax;
      if (strobe?.strobeHz !== undefined) out.strobeHz = strobe.strobeHz;
      return out;
    });
    const allUnits = kept.map((u) => u.id);
    for (const mode of modesOut) {
      for (const block of mode.blocks as Record<string, unknown>[]) {
        if (block.unit === undefined) block.unit = allUnits.length === 1 ? allUnits[0] : [...allUnits];
      }
    }
  }

  const categories = Array.isArray(definition.categories) ? definition.categories : [];
  const manual = definition.links?.manual?.find((link) => typeof link === "string" && link.length > 0);
  const id =
    source.library === "gdtf" || source.library === "manual" ? source.id ?? "" : source.id ?? openLibraryId(source.library, source.key);
  const url = source.url ?? (source.library === "ofl" && source.key ? kOflSite + source.key : undefined);
  const authors = source.authors ?? (Array.isArray(definition.meta?.authors) ? definition.meta!.authors!.filter((a) => typeof a === "string") : []);

  const profile: Record<string, unknown> = {
    id,
    manufacturer: source.manufacturer,
    model: typeof definition.name === "string" ? definition.name : "",
    description: "",
    category,
    mount: categories.includes("Stand") ? "stand" : movingHead ? "truss" : "floor",
  };
  if (manual) profile.manual = manual;
  profile.physical = physical;
  if (unitsOut) profile.units = unitsOut;
  profile.modes = modesOut;
  if (Object.keys(shutterOut).length) profile.shutter = shutterOut;
  if (Object.keys(rotationsOut).length) profile.rotations = rotationsOut;
  if (Object.keys(wheelsOut).length) profile.wheels = wheelsOut;
  const estimateText = estimates.text(kLibraryNames[source.library]);
  if (estimateText) profile.estimates = estimateText;
  const sourceOut: Record<string, unknown> = { library: source.library, key: source.key };
  if (source.version !== undefined) sourceOut.version = source.version;
  if (url) sourceOut.url = url;
  sourceOut.authors = authors;
  sourceOut.license = source.license ?? kLicenseLines[source.library];
  if (source.uploader !== undefined) sourceOut.uploader = source.uploader;
  profile.source = sourceOut;

  const problems = validateProfile(profile);
  if (problems.length > 0) return { skip: problems.join("; ") };
  const def = profile as unknown as FixtureProfile;
  (profile.source as Record<string, unknown>).revision = revisionHash(def);
  return { def };
}
