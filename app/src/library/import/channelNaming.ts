// Step four: every channel named in lumvik's attribute vocabulary, from the type
// of its first capability that does something.

import type { ChannelEntry, ChannelTable } from "./channelTable";
import type { OflCapability, OflDefinition } from "./oflSchema";
import { channelName, hasWord } from "./text";

export type Hint = "laser" | "derby" | undefined;

const kColorNames: Record<string, string> = {
  Red: "red",
  Green: "green",
  Blue: "blue",
  White: "white",
  "Warm White": "white",
  "Cold White": "white",
  Amber: "amber",
  UV: "uv",
  Lime: "lime",
  Cyan: "cyan",
  Magenta: "magenta",
  Yellow: "yellow",
};

export const kColorChannels = new Set(["red", "green", "blue", "white", "amber", "uv", "lime", "cyan", "magenta", "yellow"]);

// The words a channel is recognised by: its template without the pixel, or its own key.
export function wordKey(entry: ChannelEntry | undefined, key: string): string {
  if (entry?.template) return entry.template.replaceAll("$pixelKey", "").trim();
  return key;
}

function wheelNameOf(capability: OflCapability, key: string): string {
  const wheel = Array.isArray(capability.wheel) ? capability.wheel[0] : capability.wheel;
  return typeof wheel === "string" ? wheel : key;
}

function wheelHasGobos(definition: OflDefinition, wheel: string): boolean {
  const slots = definition.wheels?.[wheel]?.slots;
  return Array.isArray(slots) && slots.some((s) => typeof s?.type === "string" && s.type.startsWith("Gobo"));
}

const kProgramWords = /program|pattern|chase|auto|show/i;

function nameFromCapabilities(entry: ChannelEntry, key: string, words: string, hint: Hint, definition: OflDefinition): string {
  const doing = entry.capabilities.filter((c) => c.type !== "NoFunction");
  const first = doing[0];
  const plain = channelName(words) || "unknown";
  if (!first) return plain;
  const lowerKey = words.toLowerCase();
  switch (first.type) {
    case "Pan":
    case "PanContinuous":
      return "pan";
    case "Tilt":
    case "TiltContinuous":
      return "tilt";
    case "PanTiltSpeed":
      return "panTiltSpeed";
    case "Intensity": {
      const rest = doing.slice(1);
      const onlyStrobe = rest.length > 0 && rest.every((c) => c.type === "ShutterStrobe" || c.type === "StrobeSpeed");
      return typeof first.comment === "string" && first.comment.trim().toLowerCase() === "no function" && onlyStrobe
        ? "strobe"
        : "dimmer";
    }
    case "ColorIntensity": {
      const color = typeof first.color === "string" ? first.color : "";
      return kColorNames[color] ?? (channelName(color) || plain);
    }
    case "ColorPreset":
      if (hint === "laser" || lowerKey.includes("laser")) return "laserColor";
      if (hint === "derby" || /derby|moonflower|flower/.test(lowerKey)) return "derbyColor";
      if (lowerKey.includes("wheel")) return "colorWheel";
      return "colorMacro";
    case "ColorTemperature":
      return "colorTemp";
    case "ShutterStrobe": {
      const programLike = entry.capabilities.filter(
        (c) => kProgramWords.test(String(c.comment ?? "")) || kProgramWords.test(String(c.effectName ?? "")),
      ).length;
      return programLike * 2 > entry.capabilities.length ? "program" : "strobe";
    }
    case "StrobeSpeed":
    case "StrobeDuration":
      return "strobe";
    case "WheelSlot":
    case "WheelShake":
    case "WheelRotation":
    case "WheelSlotRotation": {
      const wheel = wheelNameOf(first, key);
      if (hint === "laser" || lowerKey.includes("laser")) return wheelHasGobos(definition, wheel) ? "laserPattern" : "laserColor";
      if (first.type === "WheelRotation" || first.type === "WheelSlotRotation") return "goboRotation";
      if (wheelHasGobos(definition, wheel) || /gobo/i.test(wheel)) {
        const rotating = entry.capabilities.some((c) => c.type === "WheelSlotRotation") || /rot/i.test(wheel);
        return rotating ? "rotatingGobo" : "gobo";
      }
      return "colorWheel";
    }
    case "Prism":
      return "prism";
    case "PrismRotation":
      return "prismRotation";
    case "Zoom":
      return "zoom";
    case "Focus":
      return "focus";
    case "Iris":
    case "IrisEffect":
      return "iris";
    case "Frost":
    case "FrostEffect":
      return "frost";
    case "Rotation":
      return lowerKey.includes("mirror") ? "mirror" : "rotation";
    case "Effect":
    case "EffectParameter":
      return "program";
    case "EffectSpeed":
    case "EffectDuration":
      return "programSpeed";
    case "Maintenance":
      return "reset";
    case "Fog":
    case "FogOutput":
    case "FogType":
      return "fog";
    default:
      return plain;
  }
}

// Names one mode entry; `null` entries are unused slots.
export function nameChannel(key: string | null, table: ChannelTable, hint: Hint, definition: OflDefinition): string {
  if (key === null) return "unused";
  const entry = table.entries.get(key);
  if (!entry) return channelName(key) || "unknown";
  if (entry.coarseKey !== undefined) {
    const coarse = table.entries.get(entry.coarseKey);
    const coarseName = coarse ? nameFromCapabilities(coarse, entry.coarseKey, wordKey(coarse, entry.coarseKey), hint, definition) : channelName(entry.coarseKey) || "unknown";
    return entry.switching ? coarseName : coarseName + "Fine";
  }
  return nameFromCapabilities(entry, key, wordKey(entry, key), hint, definition);
}

export function isColorChannel(name: string): boolean {
  return kColorChannels.has(name);
}

export { hasWord };
