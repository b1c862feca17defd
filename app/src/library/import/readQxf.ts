// Reads a QLC+ fixture definition (.qxf) into the Open Fixture Library schema.

import type { OflCapability, OflChannel, OflDefinition, OflWheelSlot } from "./oflSchema";
import { hasWord, isHex } from "./text";
import { asList, asNode, parseXml, textOf, type XmlNode } from "./xml";

export interface QxfResult {
  fixture: OflDefinition;
  manufacturer: string;
  type: string;
}

export const kNotQxf = "This isn't a QLC+ fixture definition.";

const kColorNames = ["Red", "Green", "Blue", "White", "Amber", "UV", "Lime", "Cyan", "Magenta", "Yellow", "Indigo"];

interface QxfChannel {
  name: string;
  preset: string;
  group: string;
  byte: string;
  colour: string;
  capabilities: XmlNode[];
}

const attr = (node: XmlNode | undefined, name: string): string => {
  const value = node?.[name];
  return typeof value === "string" ? value.trim() : typeof value === "number" ? String(value) : "";
};

function readChannel(node: XmlNode): QxfChannel {
  const groupNode = node.Group;
  return {
    name: attr(node, "Name"),
    preset: attr(node, "Preset"),
    group: textOf(groupNode).trim(),
    byte: attr(asNode(groupNode), "Byte"),
    colour: textOf(node.Colour).trim(),
    capabilities: asList(node.Capability),
  };
}

const kFineWords = /\(?\s*\b(fine|lsb|16 ?bit)\b\s*\)?/gi;
const normalName = (name: string) => name.trim().toLowerCase();

function isFine(c: QxfChannel): boolean {
  return c.preset.endsWith("Fine") || c.byte === "1";
}

function coarseOf(fine: QxfChannel, channels: QxfChannel[]): QxfChannel | undefined {
  const presetBase = fine.preset.endsWith("Fine") ? fine.preset.slice(0, -4) : "";
  const nameBase = normalName(fine.name.replace(kFineWords, " ").replace(/\s+/g, " "));
  return channels.find(
    (c) =>
      c !== fine &&
      !isFine(c) &&
      c.name !== "" &&
      ((presetBase !== "" && c.preset === presetBase) ||
        normalName(c.name) === nameBase ||
        ((fine.group === "Pan" || fine.group === "Tilt") && c.group === fine.group)),
  );
}

function presetCapability(preset: string, panMax: number, tiltMax: number): OflCapability {
  const color = preset.startsWith("Intensity") ? kColorNames.find((n) => preset === `Intensity${n}`) : undefined;
  if (color) return { type: "ColorIntensity", color };
  if (preset === "IntensityDimmer" || preset === "IntensityMasterDimmer") return { type: "Intensity" };
  if (preset === "PositionPan") return { type: "Pan", angleStart: "0deg", angleEnd: `${panMax}deg` };
  if (preset === "PositionTilt") return { type: "Tilt", angleStart: "0deg", angleEnd: `${tiltMax}deg` };
  if (/^Speed(Pan|Tilt|PanTilt)/.test(preset)) {
    return preset.endsWith("FastSlow")
      ? { type: "PanTiltSpeed", speedStart: "fast", speedEnd: "slow" }
      : { type: "PanTiltSpeed", speedStart: "slow", speedEnd: "fast" };
  }
  if (preset === "ColorMacro") return { type: "ColorPreset" };
  if (preset.startsWith("ColorCT")) return { type: "ColorTemperature" };
  if (preset.startsWith("ShutterStrobe")) return { type: "ShutterStrobe", shutterEffect: "Strobe", speedStart: "slow", speedEnd: "fast" };
  if (preset.startsWith("ShutterIris")) return { type: "Iris" };
  if (preset.startsWith("BeamFocus")) return { type: "Focus" };
  if (preset.startsWith("BeamZoom")) return { type: "Zoom" };
  if (preset.startsWith("PrismRotation")) return { type: "PrismRotation", speedStart: "slow CW", speedEnd: "fast CW" };
  if (preset === "NoFunction") return { type: "NoFunction" };
  return { type: "Generic" };
}

// A capability, or a marker for a wheel slot that becomes one once the wheel is known.
type Converted = OflCapability & { slotKind?: "color" | "gobo" | "goboShake"; slotColors?: string[] };

function colorsOf(cap: XmlNode): string[] {
  const first = [attr(cap, "Res1"), attr(cap, "Res"), attr(cap, "Color")].find((v) => v !== "");
  const second = [attr(cap, "Res2"), attr(cap, "Color2")].find((v) => v !== "");
  return [first, second].filter((v): v is string => isHex(v)).map((v) => v.toLowerCase());
}

function speedsOf(cap: XmlNode, preset: string, defaults: "slow" | "fast"): Pick<OflCapability, "speedStart" | "speedEnd"> {
  const res1 = attr(cap, "Res1");
  const res2 = attr(cap, "Res2");
  if (res1 !== "" && Number.isFinite(Number(res1))) return { speedStart: `${res1}Hz`, speedEnd: `${res2 !== "" ? res2 : res1}Hz` };
  const fastFirst = preset.includes("FastToSlow") || defaults === "fast";
  return fastFirst ? { speedStart: "fast", speedEnd: "slow" } : { speedStart: "slow", speedEnd: "fast" };
}

function rotationType(group: string): string {
  return group === "Gobo" ? "WheelSlotRotation" : group === "Colour" ? "WheelRotation" : group === "Prism" ? "PrismRotation" : "Rotation";
}

function convertCapability(channel: QxfChannel, cap: XmlNode, wheel: boolean): Converted {
  const preset = attr(cap, "Preset");
  const text = textOf(cap).trim();
  const group = channel.group;
  const name = channel.name;
  const colorSlot = (): Converted =>
    wheel ? { type: "WheelSlot", slotKind: "color", slotColors: colorsOf(cap) } : { type: "ColorPreset", colors: colorsOf(cap) };
  if (preset === "ShutterOpen") return { type: "ShutterStrobe", shutterEffect: "Open" };
  if (preset === "ShutterClose") return { type: "ShutterStrobe", shutterEffect: "Closed" };
  if (preset.startsWith("Strobe")) {
    const c: Converted = { type: "ShutterStrobe", shutterEffect: "Strobe", ...speedsOf(cap, preset, "slow") };
    if (preset.includes("Random")) c.randomTiming = true;
    return c;
  }
  const pulse = /^(Pulse|RampUp|RampDown)/.exec(preset);
  if (pulse) return { type: "ShutterStrobe", shutterEffect: pulse[1], ...speedsOf(cap, preset, "slow") };
  if (preset === "ColorMacro" || preset === "ColorDoubleMacro" || preset === "ColorWheelIndex") return colorSlot();
  if (preset === "GoboMacro") return { type: "WheelSlot", slotKind: "gobo" };
  if (preset === "GoboShakeMacro") return { type: "WheelShake", slotKind: "goboShake" };
  const turning = /^Rotation(Clockwise|CounterClockwise)/.exec(preset);
  if (turning) {
    const dir = turning[1] === "Clockwise" ? "CW" : "CCW";
    const [a, b] = preset.includes("FastToSlow") ? ["fast", "slow"] : ["slow", "fast"];
    return { type: rotationType(group), speedStart: `${a} ${dir}`, speedEnd: `${b} ${dir}` };
  }
  if (preset === "RotationStop") return { type: rotationType(group), speed: "stop" };
  if (preset === "RotationIndexed") return { type: rotationType(group), angleStart: "0deg", angleEnd: "360deg" };
  if (preset === "PrismEffectOn") return { type: "Prism" };
  if (preset === "PrismEffectOff") return { type: "NoFunction" };
  if (/^(Reset|Lamp|Silent)/.test(preset)) return { type: "Maintenance" };
  if ((preset === "SlowToFast" || preset === "FastToSlow") && group === "Speed") return { type: "EffectSpeed", speedStart: "slow", speedEnd: "fast" };
  if (/^(no function|off|none|nothing)/i.test(text) && !/strob/i.test(name)) return { type: "NoFunction" };
  switch (group) {
    case "Intensity":
      return kColorNames.includes(channel.colour) ? { type: "ColorIntensity", color: channel.colour } : { type: "Intensity" };
    case "Colour":
      return colorSlot();
    case "Gobo":
      return { type: "WheelSlot", slotKind: "gobo" };
    case "Prism":
      return { type: "Prism" };
    case "Shutter":
      if (/open/i.test(text)) return { type: "ShutterStrobe", shutterEffect: "Open" };
      if (/close|black/i.test(text)) return { type: "ShutterStrobe", shutterEffect: "Closed" };
      if (/strob|flash/i.test(text)) return { type: "ShutterStrobe", shutterEffect: "Strobe", speedStart: "slow", speedEnd: "fast" };
      return { type: "Intensity" };
    case "Beam": {
      const words = `${name} ${text}`.toLowerCase();
      const found = (["zoom", "focus", "iris", "frost"] as const).find((w) => words.includes(w));
      return found ? { type: found[0].toUpperCase() + found.slice(1) } : { type: "Generic", comment: text };
    }
    case "Speed":
      if (/strob/i.test(name)) return { type: "ShutterStrobe", shutterEffect: "Strobe", speedStart: "slow", speedEnd: "fast" };
      if (hasWord(name, "pan") || hasWord(name, "tilt") || /(^|[^a-z])p\/t([^a-z]|$)/i.test(name)) return { type: "PanTiltSpeed", speedStart: "fast", speedEnd: "slow" };
      return { type: "EffectSpeed", speedStart: "slow", speedEnd: "fast" };
    case "Effect":
      return /strob/i.test(name) ? { type: "ShutterStrobe", shutterEffect: "Strobe" } : { type: "Effect", effectName: text };
    case "Pan":
      return { type: "Pan", angleStart: "0deg", angleEnd: "540deg" };
    case "Tilt":
      return { type: "Tilt", angleStart: "0deg", angleEnd: "270deg" };
    case "Maintenance":
      return { type: "Maintenance" };
    case "Nothing":
      return { type: "NoFunction" };
    default:
      return { type: "Generic", comment: text };
  }
}

function convertChannel(channel: QxfChannel, type: string, panMax: number, tiltMax: number, wheels: NonNullable<OflDefinition["wheels"]>): OflChannel {
  if (channel.capabilities.length === 0 || (channel.capabilities.length === 1 && channel.preset !== "")) {
    return { capability: presetCapability(channel.preset, panMax, tiltMax) };
  }
  const wheel = /wheel/i.test(channel.name) || type === "Moving Head" || type === "Scanner";
  const converted = channel.capabilities
    .map((cap) => {
      const c = convertCapability(channel, cap, wheel);
      const min = Number(attr(cap, "Min"));
      const max = Number(attr(cap, "Max"));
      c.dmxRange = [Number.isFinite(min) ? min : 0, Number.isFinite(max) ? max : 255];
      if (c.comment === undefined) c.comment = textOf(cap).trim();
      return c;
    })
    .sort((a, b) => a.dmxRange![0] - b.dmxRange![0]);
  if (converted.some((c) => c.slotKind)) {
    const slots: OflWheelSlot[] = [];
    for (const c of converted) {
      if (!c.slotKind) {
        if (c.type === "WheelRotation" || c.type === "WheelSlotRotation") c.wheel = channel.name;
        continue;
      }
      const text = String(c.comment ?? "");
      const colors = c.slotColors ?? [];
      if (c.slotKind === "gobo" || c.slotKind === "goboShake") slots.push({ type: "Gobo", name: text });
      else if (/open|white/i.test(text) && colors.length === 0) slots.push({ type: "Open" });
      else slots.push({ type: "Color", name: text, colors });
      c.wheel = channel.name;
      c.slotNumber = slots.length;
      delete c.slotKind;
      delete c.slotColors;
    }
    wheels[channel.name] = { slots };
  }
  return { capabilities: converted };
}

export function readQxf(text: string): QxfResult {
  let root: XmlNode | undefined;
  try {
    root = asNode(asNode(parseXml(text, { attributePrefix: "", lists: ["Channel", "Capability", "Mode", "Head", "Alias"] }))?.FixtureDefinition);
  } catch {
    throw new Error(kNotQxf);
  }
  const model = textOf(root?.Model).trim();
  const modeNodes = asList(root?.Mode);
  if (!root || !model || modeNodes.length === 0) throw new Error(kNotQxf);

  const manufacturer = textOf(root.Manufacturer).trim();
  const type = textOf(root.Type).trim();
  const author = textOf(asNode(root.Creator)?.Author).trim();
  const physicalNode = asNode(root.Physical);
  const dims = asNode(physicalNode?.Dimensions);
  const lensNode = asNode(physicalNode?.Lens);
  const focusNode = asNode(physicalNode?.Focus);
  const num = (node: XmlNode | undefined, name: string) => Number(attr(node, name)) || 0;
  const panMaxRaw = num(focusNode, "PanMax");
  const tiltMaxRaw = num(focusNode, "TiltMax");

  const channels = asList(root.Channel).map(readChannel).filter((c) => c.name !== "");
  const coarseByFine = new Map<QxfChannel, QxfChannel>();
  for (const c of channels) {
    if (!isFine(c)) continue;
    const coarse = coarseOf(c, channels);
    if (coarse) coarseByFine.set(c, coarse);
  }
  const wheels: NonNullable<OflDefinition["wheels"]> = {};
  const availableChannels: Record<string, OflChannel> = {};
  for (const c of channels) {
    if (coarseByFine.has(c) || availableChannels[c.name]) continue;
    availableChannels[c.name] = convertChannel(c, type, panMaxRaw || 540, tiltMaxRaw || 270, wheels);
  }
  for (const [fine, coarse] of coarseByFine) {
    const target = availableChannels[coarse.name];
    if (target) (target.fineChannelAliases ??= []).push(fine.name);
  }

  let heads = 0;
  const modes = modeNodes.map((m) => {
    const entries = asList(m.Channel).map((node, position) => {
      const n = Number(attr(node, "Number"));
      return { at: Number.isFinite(n) && attr(node, "Number") !== "" ? n : position, name: textOf(node).trim() };
    });
    entries.sort((a, b) => a.at - b.at);
    heads = Math.max(heads, asList(m.Head).length);
    const name = attr(m, "Name") || `${entries.length} channels`;
    return { name, channels: entries.map((e) => e.name) };
  });

  const physical: NonNullable<OflDefinition["physical"]> = {};
  const width = num(dims, "Width");
  const height = num(dims, "Height");
  if (width > 0 && height > 0) {
    const depth = num(dims, "Depth");
    physical.dimensions = [width, height, depth > 0 ? depth : Math.min(width, height)];
  }
  const degMax = num(lensNode, "DegreesMax");
  if (degMax > 0) {
    const degMin = num(lensNode, "DegreesMin");
    physical.lens = { degreesMinMax: [degMin > 0 ? degMin : degMax, degMax] };
  }
  if (panMaxRaw > 0 || tiltMaxRaw > 0) {
    physical.focus = {};
    if (panMaxRaw > 0) physical.focus.panMax = panMaxRaw;
    if (tiltMaxRaw > 0) physical.focus.tiltMax = tiltMaxRaw;
  }

  const category = type === "LED Bar (Pixels)" || type === "LED Bar (Beams)" ? "Pixel Bar" : type;
  const fixture: OflDefinition = {
    name: model,
    categories: [category],
    meta: { authors: author ? [author] : [] },
    physical,
    wheels,
    availableChannels,
    modes,
  };
  if (heads > 1 && type !== "Moving Head") fixture.matrix = { pixelCount: [heads, 1, 1] };
  return { fixture, manufacturer, type };
}
