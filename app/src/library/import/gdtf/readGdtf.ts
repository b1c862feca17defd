// Reads a GDTF description.xml into the Open Fixture Library schema: geometry tree
// with references, DMX channels placed at their offsets, wheels, pixels and sizes.

import { capabilitiesOf, kColorOfAttribute, kFamily, type ChannelFunction, type ChannelSet, type WheelPlan } from "./gdtfCapabilities";
import { dmxByte, dmxOffset, physicalRange, round2, xyYToHex } from "./gdtfValues";
import type { OflCapability, OflChannel, OflDefinition, OflMode, OflWheelSlot } from "../oflSchema";
import { asList, asNode, parseXml, type XmlNode } from "../xml";

export interface GdtfResult {
  fixture: OflDefinition;
  manufacturer: string;
  fixtureTypeId: string;
  dataVersion: string;
  dropped: string[];
}

export const kNotGdtf = "This isn't a GDTF fixture type.";
const kCycle = "Its geometry references form a cycle.";
const kTooMany = "Its geometry references expand to too many instances.";
const kNeedsMore = "Its DMX modes need more than one DMX address or universe, which lumvik can't patch yet.";
const kNoMode = "It has no DMX mode lumvik can patch.";

const kGeometryTypes = [
  "Geometry", "Axis", "FilterBeam", "FilterColor", "FilterGobo", "FilterShaper", "Beam", "MediaServerLayer",
  "MediaServerCamera", "MediaServerMaster", "Display", "GeometryReference", "Laser", "WiringObject", "Inventory",
  "Structure", "Support", "Magnet",
];
const kLists = [...kGeometryTypes, "Model", "Wheel", "Slot", "DMXMode", "DMXChannel", "LogicalChannel", "ChannelFunction", "ChannelSet", "Break"];
const P = "@_";
const at = (node: XmlNode | undefined, name: string): string => {
  const v = node?.[P + name];
  return typeof v === "string" ? v : typeof v === "number" ? String(v) : "";
};

export function looksLikeGdtf(text: string): boolean {
  let rest = text.replace(/^\uFEFF/, "").trimStart();
  rest = rest.replace(/^<\?xml[\s\S]*?\?>/, "").trimStart();
  for (;;) {
    const before = rest;
    rest = rest.replace(/^<!--[\s\S]*?-->/, "").trimStart();
    rest = rest.replace(/^<!DOCTYPE[^>]*>/i, "").trimStart();
    if (rest === before) break;
  }
  return /^<GDTF(\s|>|\/)/.test(rest);
}

interface Geometry {
  name: string;
  type: string;
  node: XmlNode;
  parent?: Geometry;
  top: Geometry;
  children: Geometry[];
  references: Reference[];
}

interface Reference {
  name: string;
  geometry: string;
  top: Geometry;
  breaks: { dmxBreak: number; offset: number }[];
}

function walkGeometries(root: XmlNode | undefined): { byName: Map<string, Geometry>; tops: Geometry[] } {
  const byName = new Map<string, Geometry>();
  const tops: Geometry[] = [];
  const walk = (container: XmlNode, parent: Geometry | undefined) => {
    for (const type of kGeometryTypes) {
      for (const node of asList(container[type])) {
        const name = at(node, "Name");
        if (type === "GeometryReference") {
          if (!parent) continue;
          const breaks = asList(node.Break).map((b) => ({
            dmxBreak: Number(at(b, "DMXBreak")) || 1,
            offset: dmxOffset(at(b, "DMXOffset") || "1"),
          }));
          parent.references.push({ name, geometry: at(node, "Geometry"), top: parent.top, breaks });
          continue;
        }
        const geometry: Geometry = { name, type, node, parent, top: undefined as unknown as Geometry, children: [], references: [] };
        geometry.top = parent ? parent.top : geometry;
        if (!parent) tops.push(geometry);
        else parent.children.push(geometry);
        if (!byName.has(name)) byName.set(name, geometry);
        walk(node, geometry);
      }
    }
  };
  if (root) walk(root, undefined);
  return { byName, tops };
}

function subtreeReferences(g: Geometry): Reference[] {
  return [...g.references, ...g.children.flatMap(subtreeReferences)];
}

// Instance paths (chains of references) of every geometry reached from the mode's top geometry.
function expandInstances(top: Geometry | undefined, byName: Map<string, Geometry>): Map<Geometry, Reference[][]> {
  const paths = new Map<Geometry, Reference[][]>();
  if (!top) return paths;
  let expansions = 0;
  const visit = (g: Geometry, path: Reference[], onPath: Set<Geometry>) => {
    const list = paths.get(g) ?? [];
    list.push(path);
    paths.set(g, list);
    for (const ref of subtreeReferences(g)) {
      const target = byName.get(ref.geometry);
      if (!target) continue;
      const targetTop = target.top;
      if (onPath.has(targetTop)) throw new Error(kCycle);
      if (++expansions > 4096) throw new Error(kTooMany);
      visit(targetTop, [...path, ref], new Set([...onPath, targetTop]));
    }
  };
  visit(top.top, [], new Set([top.top]));
  return paths;
}

function readFunctions(channel: XmlNode): ChannelFunction[] {
  const all: (ChannelFunction & { master: boolean; modeFrom: number })[] = [];
  for (const logical of asList(channel.LogicalChannel)) {
    for (const f of asList(logical.ChannelFunction)) {
      const sets: ChannelSet[] = asList(f.ChannelSet)
        .map((s) => ({
          name: at(s, "Name"),
          from: dmxByte(at(s, "DMXFrom")),
          to: 255,
          physical: physicalRange(s[P + "PhysicalFrom"], s[P + "PhysicalTo"]),
          slot: Number(at(s, "WheelSlotIndex")) || undefined,
        }))
        .sort((a, b) => a.from - b.from);
      all.push({
        name: at(f, "Name"),
        attribute: at(f, "Attribute") || at(logical, "Attribute") || "NoFeature",
        from: dmxByte(at(f, "DMXFrom")),
        to: 255,
        physical: physicalRange(f[P + "PhysicalFrom"], f[P + "PhysicalTo"]),
        wheel: at(f, "Wheel") || undefined,
        sets,
        master: at(f, "ModeMaster") !== "",
        modeFrom: dmxByte(at(f, "ModeFrom")),
      });
    }
  }
  let kept = all.filter((f) => !f.master || f.modeFrom === 0);
  if (kept.length === 0) kept = all;
  kept.sort((a, b) => a.from - b.from);
  const out: ChannelFunction[] = [];
  for (const f of kept) {
    if (out.length && out[out.length - 1].from === f.from) continue;
    out.push({ name: f.name, attribute: f.attribute, from: f.from, to: 255, physical: f.physical, wheel: f.wheel, sets: f.sets });
  }
  out.forEach((f, i) => (f.to = i + 1 < out.length ? Math.max(f.from, out[i + 1].from - 1) : 255));
  for (const f of out) for (const s of f.sets) s.from = Math.max(f.from, Math.min(f.to, s.from));
  return out;
}

function channelOffsets(channel: XmlNode): number[] {
  const offset = at(channel, "Offset");
  const parts = offset !== "" ? offset.split(",") : [at(channel, "Coarse"), at(channel, "Fine"), at(channel, "Ultra")].filter((v) => v !== "");
  const numbers = parts.map((p) => Number(p.trim()));
  return numbers.every((n) => Number.isInteger(n) && n >= 1) ? numbers : [];
}

function planWheels(attributes: string[]): WheelPlan {
  const first = new Map<string, number>();
  const goboNumbers = new Set<number>();
  const rotating = new Set<number>();
  for (const attribute of attributes) {
    const m = kFamily.exec(attribute);
    if (!m) continue;
    const n = Number(m[2]);
    if (!first.has(m[1]) || n < first.get(m[1])!) first.set(m[1], n);
    if (m[1] === "Gobo") {
      goboNumbers.add(n);
      if (m[3].startsWith("Pos")) rotating.add(n);
    }
  }
  const names = new Map<string, string>();
  if (first.has("Color")) names.set(`Color${first.get("Color")}`, "Color Wheel");
  const rotatingGobo = rotating.size ? Math.min(...rotating) : undefined;
  const fixed = [...goboNumbers].filter((n) => !rotating.has(n));
  if (rotatingGobo !== undefined) names.set(`Gobo${rotatingGobo}`, "Rotating Gobo Wheel");
  if (fixed.length) names.set(`Gobo${Math.min(...fixed)}`, "Gobo Wheel");
  return { names, first, rotatingGobo };
}

function wheelSlots(wheel: XmlNode | undefined, gobo: boolean): OflWheelSlot[] {
  return asList(wheel?.Slot).map((slot) => {
    const name = at(slot, "Name");
    const open = /open|empty/i.test(name);
    if (gobo) return open ? { type: "Open", name: "Open" } : { type: "Gobo", name };
    if (open) return { type: "Open", name };
    const color = at(slot, "Color") || (at(slot, "Filter") ? "" : "0.3127,0.3290,100");
    const hex = xyYToHex(color);
    return { type: "Color", name, colors: hex ? [hex] : [] };
  });
}

function sameCapabilities(a: OflChannel, b: OflChannel): boolean {
  return JSON.stringify(a.capabilities) === JSON.stringify(b.capabilities);
}

export function readGdtf(text: string): GdtfResult {
  let fixtureType: XmlNode | undefined;
  let root: XmlNode | undefined;
  try {
    root = asNode(asNode(parseXml(text, { attributePrefix: P, lists: kLists }))?.GDTF);
    fixtureType = asNode(root?.FixtureType);
  } catch {
    throw new Error(kNotGdtf);
  }
  if (!root || !fixtureType) throw new Error(kNotGdtf);
  const modeNodes = asList(asNode(fixtureType.DMXModes)?.DMXMode);
  if (modeNodes.length === 0) throw new Error(kNotGdtf);

  const { byName, tops } = walkGeometries(asNode(fixtureType.Geometries));
  const modeChannels = modeNodes.map((m) => asList(asNode(m.DMXChannels)?.DMXChannel));
  const functionsOf = new Map<XmlNode, ChannelFunction[]>();
  for (const channels of modeChannels) for (const c of channels) functionsOf.set(c, readFunctions(c));
  const attributes = [...functionsOf.values()].flat().map((f) => f.attribute);
  const wheelPlan = planWheels(attributes);
  const movingHead = attributes.includes("Pan") && attributes.includes("Tilt");

  const gdtfWheels = asList(asNode(fixtureType.Wheels)?.Wheel);
  const wheels: NonNullable<OflDefinition["wheels"]> = {};
  for (const f of [...functionsOf.values()].flat()) {
    const wheelName = wheelPlan.names.get(f.attribute);
    if (!wheelName || wheels[wheelName]) continue;
    const source = gdtfWheels.find((w) => at(w, "Name") === (f.wheel ?? f.attribute));
    wheels[wheelName] = { slots: wheelSlots(source, f.attribute.startsWith("Gobo")) };
  }

  const availableChannels: Record<string, OflChannel> = {};
  const modes: OflMode[] = [];
  const dropped: string[] = [];
  let droppedForSize = 0;
  let pixelFixture = false;
  let firstKept: XmlNode | undefined;
  modeNodes.forEach((modeNode, index) => {
    const modeName = at(modeNode, "Name").trim() || `Mode ${index + 1}`;
    const top = byName.get(at(modeNode, "Geometry")) ?? tops[0];
    const instances = expandInstances(top, byName);
    interface Placed { key: string; owner: string; attribute: string; offsets: number[]; dmxBreak: number; functions: ChannelFunction[] }
    const placed: Placed[] = [];
    for (const channel of modeChannels[index]) {
      const offsets = channelOffsets(channel);
      if (offsets.length === 0) continue;
      const geometry = byName.get(at(channel, "Geometry")) ?? top;
      if (!geometry) continue;
      const functions = functionsOf.get(channel) ?? [];
      const attribute = at(asList(channel.LogicalChannel)[0], "Attribute") || functions[0]?.attribute || "NoFeature";
      const overwrite = at(channel, "DMXBreak") === "Overwrite";
      const channelBreak = overwrite ? 1 : Number(at(channel, "DMXBreak")) || 1;
      const paths = instances.get(geometry.top) ?? [[]];
      for (const path of paths) {
        let shifted = offsets;
        const dmxBreak = channelBreak;
        for (let i = path.length - 1; i >= 0; i--) {
          const ref = path[i];
          const chosen = overwrite ? ref.breaks[ref.breaks.length - 1] : ref.breaks.find((b) => b.dmxBreak === channelBreak);
          if (chosen) shifted = shifted.map((o) => o + chosen.offset - 1);
        }
        const ownerBase = path.length ? path.map((r) => r.name).join("/") : geometry.name;
        const owner = path.length && geometry !== geometry.top ? `${ownerBase}/${geometry.name}` : ownerBase;
        placed.push({ key: `${owner}_${attribute}`, owner, attribute, offsets: shifted, dmxBreak, functions });
      }
    }
    if (placed.length === 0) {
      dropped.push(`${modeName}: it has no DMX channels`);
      return;
    }
    if (placed.some((p) => p.dmxBreak !== 1)) {
      dropped.push(`${modeName}: it needs a second DMX address`);
      droppedForSize++;
      return;
    }
    const footprint = Math.max(...placed.flatMap((p) => p.offsets));
    if (footprint > 512) {
      dropped.push(`${modeName}: it needs more than one universe`);
      droppedForSize++;
      return;
    }

    // Pixels: sub-geometries sharing the largest set of colour attributes.
    let pixels = new Set<string>();
    if (!movingHead) {
      const groups = new Map<string, Set<string>>();
      const colorsByOwner = new Map<string, Set<string>>();
      for (const p of placed) {
        if (top && p.owner === top.name) continue;
        const set = colorsByOwner.get(p.owner) ?? new Set<string>();
        if (kColorOfAttribute[p.attribute]) set.add(p.attribute);
        colorsByOwner.set(p.owner, set);
      }
      for (const [owner, colors] of colorsByOwner) {
        const signature = [...colors].sort().join(",");
        const group = groups.get(signature) ?? new Set<string>();
        group.add(owner);
        groups.set(signature, group);
      }
      for (const group of groups.values()) if (group.size > pixels.size) pixels = group;
      if (pixels.size > 1) pixelFixture = true;
      else pixels = new Set();
    }

    const channels: (string | null)[] = new Array(footprint).fill(null);
    const channelPixels: (string | null)[] = new Array(footprint).fill(null);
    for (const p of placed) {
      const capabilities: OflCapability[] = p.functions.flatMap((f) => capabilitiesOf(f, wheelPlan));
      const definition: OflChannel = { capabilities };
      let key = p.key;
      if (availableChannels[key] && !sameCapabilities(availableChannels[key], definition)) key = `${key} (${modeName})`;
      if (p.offsets.length > 1) definition.fineChannelAliases = [`${key} fine`];
      availableChannels[key] ??= definition;
      const put = (offset: number | undefined, name: string) => {
        if (offset === undefined || channels[offset - 1] !== null) return;
        channels[offset - 1] = name;
        if (pixels.has(p.owner)) channelPixels[offset - 1] = p.owner;
      };
      put(p.offsets[0], key);
      put(p.offsets[1], `${key} fine`);
    }
    const mode: OflMode = { name: modeName, channels };
    if (pixels.size > 1) mode.channelPixels = channelPixels;
    modes.push(mode);
    firstKept ??= modeNode;
  });
  if (modes.length === 0) throw new Error(dropped.length > 0 && droppedForSize === dropped.length ? kNeedsMore : kNoMode);

  const hasLaser = [...byName.values()].some((g) => g.type === "Laser");
  const categories = attributes.some((a) => a.startsWith("Fog"))
    ? ["Smoke"]
    : attributes.some((a) => a.startsWith("Haze"))
      ? ["Hazer"]
      : hasLaser
        ? movingHead
          ? ["Laser", "Moving Head"]
          : ["Laser"]
        : movingHead
          ? ["Moving Head"]
          : pixelFixture
            ? ["Pixel Bar"]
            : ["Color Changer"];

  const name = [at(fixtureType, "Name"), at(fixtureType, "LongName"), at(fixtureType, "ShortName")].map((v) => v.trim()).find((v) => v) ?? "GDTF fixture";
  const fixture: OflDefinition = { name, categories, meta: { authors: [] }, physical: {}, wheels, availableChannels, modes };
  const description = at(fixtureType, "Description").trim();
  if (description) fixture.comment = description;
  const pixelCount = Math.max(0, ...modes.map((m) => new Set((m.channelPixels ?? []).filter((x) => x)).size));
  if (pixelCount > 1 && !movingHead) fixture.matrix = { pixelCount: [pixelCount, 1, 1] };

  // Body size, zoom and pan/tilt ranges.
  const models = new Map(asList(asNode(fixtureType.Models)?.Model).map((m) => [at(m, "Name"), m]));
  const sizeOf = (g: Geometry) => {
    const model = models.get(at(g.node, "Model"));
    const dims = ["Length", "Width", "Height"].map((k) => Number(at(model, k)));
    return dims.every((v) => Number.isFinite(v) && v > 0) ? dims : undefined;
  };
  const body = byName.get(at(firstKept, "Geometry")) ?? tops[0];
  const findBeam = (g: Geometry): Geometry | undefined => (g.type === "Beam" ? g : g.children.map(findBeam).find((x) => x));
  const beam = body ? findBeam(body) : undefined;
  let dimensions: number[] | undefined;
  if (movingHead && beam && body) {
    const chain: Geometry[] = [];
    for (let g: Geometry | undefined = beam.parent; g; g = g.parent) {
      chain.unshift(g);
      if (g === body) break;
    }
    const sizes = chain.map(sizeOf).filter((s): s is number[] => s !== undefined);
    if (sizes.length) {
      const heights = sizes.map((s) => s[2]);
      const height = heights.reduce((sum, h, i) => sum + (i === heights.length - 1 ? h / 2 : h), 0);
      dimensions = [Math.max(...sizes.map((s) => s[0])), height, Math.max(...sizes.map((s) => s[1]))];
    }
  } else if (body) {
    dimensions = sizeOf(body);
  }
  if (dimensions) fixture.physical!.dimensions = dimensions.map((v) => Math.round(v * 1000));
  const allFunctions = [...functionsOf.values()].flat();
  const zoom = allFunctions.find((f) => f.attribute === "Zoom" && f.physical);
  if (zoom?.physical) {
    fixture.physical!.lens = { degreesMinMax: [Math.min(...zoom.physical), Math.max(...zoom.physical)] };
  } else if (beam) {
    const angle = Number(at(beam.node, "BeamAngle"));
    if (angle > 0 && angle !== 25) fixture.physical!.lens = { degreesMinMax: [angle, angle] };
  }
  const spanOf = (attribute: string) => {
    const f = allFunctions.find((x) => x.attribute === attribute && x.physical);
    return f?.physical ? round2(Math.abs(f.physical[1] - f.physical[0])) : undefined;
  };
  const pan = spanOf("Pan");
  const tilt = spanOf("Tilt");
  if (pan !== undefined || tilt !== undefined) {
    fixture.physical!.focus = {};
    if (pan !== undefined) fixture.physical!.focus.panMax = pan;
    if (tilt !== undefined) fixture.physical!.focus.tiltMax = tilt;
  }

  return {
    fixture,
    manufacturer: at(fixtureType, "Manufacturer").trim(),
    fixtureTypeId: at(fixtureType, "FixtureTypeID").trim().toLowerCase(),
    dataVersion: at(root, "DataVersion"),
    dropped,
  };
}
