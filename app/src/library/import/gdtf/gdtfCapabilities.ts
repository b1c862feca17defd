// GDTF channel functions as Open Fixture Library capabilities.

import type { OflCapability } from "../oflSchema";
import { physicalRange, rpmText, round2 } from "./gdtfValues";

export interface ChannelSet {
  name: string;
  from: number;
  to: number;
  physical?: [number, number];
  slot?: number;
}

export interface ChannelFunction {
  name: string;
  attribute: string;
  from: number;
  to: number;
  physical?: [number, number];
  wheel?: string;
  sets: ChannelSet[];
}

export interface WheelPlan {
  names: Map<string, string>; // attribute "Color1"/"Gobo2" → wheel name
  first: Map<string, number>; // family → lowest number
  rotatingGobo?: number;
}

export const kColorOfAttribute: Record<string, string> = {
  ColorAdd_R: "Red",
  ColorRGB_Red: "Red",
  ColorAdd_G: "Green",
  ColorRGB_Green: "Green",
  ColorAdd_B: "Blue",
  ColorRGB_Blue: "Blue",
  ColorAdd_W: "White",
  ColorAdd_WW: "Warm White",
  ColorAdd_CW: "Cold White",
  ColorAdd_RY: "Amber",
  ColorAdd_A: "Amber",
  ColorAdd_GY: "Lime",
  ColorAdd_UV: "UV",
  ColorAdd_C: "Cyan",
  ColorRGB_Cyan: "Cyan",
  ColorSub_C: "Cyan",
  ColorAdd_M: "Magenta",
  ColorRGB_Magenta: "Magenta",
  ColorSub_M: "Magenta",
  ColorAdd_Y: "Yellow",
  ColorRGB_Yellow: "Yellow",
  ColorSub_Y: "Yellow",
};

const kStrobeEffects: Record<string, [string, boolean]> = {
  Strobe: ["Strobe", false],
  StrobeEffect: ["Strobe", false],
  StrobePulse: ["Pulse", false],
  StrobePulseOpen: ["RampUp", false],
  StrobePulseClose: ["RampDown", false],
  StrobeRandom: ["Strobe", true],
  StrobeRandomPulse: ["Pulse", true],
  StrobeRandomPulseOpen: ["RampUp", true],
  StrobeRandomPulseClose: ["RampDown", true],
};

export const kFamily = /^(ColorMacro|Color|Gobo|Shutter|Prism|Frost|Focus|Effects)(\d+)(.*)$/;

type Range = [number, number];

// Rotation speeds of a physical range in degrees per second, split where they pass zero.
function rotationSpeeds(type: string, range: Range, physical: Range | undefined, wheel?: string): OflCapability[] {
  const base: OflCapability = { type };
  if (wheel) base.wheel = wheel;
  if (!physical) return [{ ...base, dmxRange: range, speedStart: "slow CW", speedEnd: "fast CW" }];
  const [a, b] = physical;
  if (a === 0 && b === 0) return [{ ...base, dmxRange: range, speed: "stop" }];
  if (a * b >= 0) {
    const ccw = a + b < 0;
    return [{ ...base, dmxRange: range, speedStart: rpmText(Math.abs(a), ccw), speedEnd: rpmText(Math.abs(b), ccw) }];
  }
  const [from, to] = range;
  const cross = Math.max(from, Math.min(to, Math.round(from + (to - from) * (-a / (b - a)))));
  const out: OflCapability[] = [];
  if (cross - 1 >= from) out.push({ ...base, dmxRange: [from, cross - 1], speedStart: rpmText(Math.abs(a), a < 0), speedEnd: rpmText(0, a < 0) });
  out.push({ ...base, dmxRange: [cross, cross], speed: "stop" });
  if (cross + 1 <= to) out.push({ ...base, dmxRange: [cross + 1, to], speedStart: rpmText(0, b < 0), speedEnd: rpmText(Math.abs(b), b < 0) });
  return out;
}

function angles(physical: Range | undefined): Pick<OflCapability, "angleStart" | "angleEnd"> {
  return physical ? { angleStart: `${physical[0]}deg`, angleEnd: `${physical[1]}deg` } : { angleStart: "0deg", angleEnd: "360deg" };
}

// The function's channel sets as ranges; a gap before the first set is named after the function.
function setsOf(f: ChannelFunction): ChannelSet[] {
  if (f.sets.length === 0) return [{ name: f.name, from: f.from, to: f.to, physical: f.physical }];
  const sets: ChannelSet[] = [];
  if (f.sets[0].from > f.from) sets.push({ name: f.name, from: f.from, to: f.sets[0].from - 1, physical: f.physical });
  f.sets.forEach((s, i) => {
    const next = f.sets[i + 1];
    sets.push({ ...s, to: next ? Math.max(s.from, next.from - 1) : f.to });
  });
  return sets.filter((s) => s.to >= s.from);
}

export function capabilitiesOf(f: ChannelFunction, wheels: WheelPlan): OflCapability[] {
  const range: Range = [f.from, f.to];
  const attribute = f.attribute;
  const one = (c: OflCapability): OflCapability[] => [{ ...c, dmxRange: range }];
  if (attribute === "" || attribute === "NoFeature" || attribute === "Dummy") return one({ type: "NoFunction" });
  if (attribute === "Dimmer") return one({ type: "Intensity" });
  const color = kColorOfAttribute[attribute];
  if (color) return one({ type: "ColorIntensity", color });
  if (attribute === "Pan" || attribute === "Tilt") {
    const size = f.physical ? Math.abs(f.physical[1] - f.physical[0]) : 0;
    return one(size !== 0 ? { type: attribute, angleStart: "0deg", angleEnd: `${round2(size)}deg` } : { type: attribute });
  }
  if (attribute === "PositionMSpeed" || attribute === "PanTiltSpeed") return one({ type: "PanTiltSpeed", speedStart: "fast", speedEnd: "slow" });
  if (attribute === "CTO" || attribute === "CTC" || attribute === "CTB") return one({ type: "ColorTemperature" });
  if (attribute === "Zoom" || attribute === "Iris") return one({ type: attribute });
  if (attribute === "PositionEffect") return one({ type: "Effect", effectName: f.name });
  if (attribute === "PositionEffectRate") return one({ type: "EffectSpeed", speedStart: "slow", speedEnd: "fast" });
  if (attribute.startsWith("Control") || attribute.endsWith("Reset") || attribute === "LampControl") return one({ type: "Maintenance" });
  if (attribute.startsWith("Fog") || attribute.startsWith("Haze")) return one({ type: "Fog" });

  const family = kFamily.exec(attribute);
  if (family) {
    const [, name, digits, suffix] = family;
    const number = Number(digits);
    const wheelName = wheels.names.get(name + digits);
    if ((name === "Color" || name === "Gobo") && wheelName) {
      if (["", "SelectSpin", "SelectShake", "SelectEffects"].includes(suffix)) {
        const type = suffix === "SelectShake" ? "WheelShake" : "WheelSlot";
        const slotted = f.sets.filter((s) => (s.slot ?? 0) >= 1);
        if (slotted.length === 0) return one({ type, wheel: wheelName, comment: f.name });
        return setsOf(f)
          .filter((s) => (s.slot ?? 0) >= 1)
          .map((s) => ({ type, wheel: wheelName, slotNumber: s.slot, comment: s.name, dmxRange: [s.from, s.to] as Range }));
      }
      if (["WheelSpin", "WheelRandom", "WheelAudio", "WheelShake"].includes(suffix)) return rotationSpeeds("WheelRotation", range, f.physical, wheelName);
      if (suffix === "WheelIndex") return one({ type: "WheelRotation", wheel: wheelName, ...angles(f.physical) });
    }
    if (name === "Gobo" && number === wheels.rotatingGobo && suffix.startsWith("Pos")) {
      const wheel = wheels.names.get(name + digits);
      if (suffix === "PosRotate") return rotationSpeeds("WheelSlotRotation", range, f.physical, wheel);
      if (suffix === "PosShake") return one({ type: "WheelSlotRotation", wheel, speed: "stop" });
      return one({ type: "WheelSlotRotation", wheel, ...angles(f.physical) });
    }
    const isFirst = wheels.first.get(name) === number;
    if (name === "Shutter" && isFirst) {
      if (suffix === "") {
        return setsOf(f).map((s) => {
          const n = s.name.toLowerCase();
          const closed = /clos|black|off/.test(n) || (s.physical !== undefined && s.physical[0] === 0 && s.physical[1] === 0);
          return { type: "ShutterStrobe", shutterEffect: /open/.test(n) ? "Open" : closed ? "Closed" : "Open", dmxRange: [s.from, s.to] as Range };
        });
      }
      const effect = kStrobeEffects[suffix];
      if (effect) {
        const c: OflCapability = { type: "ShutterStrobe", shutterEffect: effect[0] };
        if (effect[1]) c.randomTiming = true;
        if (f.physical) {
          c.speedStart = `${round2(f.physical[0])}Hz`;
          c.speedEnd = `${round2(f.physical[1])}Hz`;
        } else {
          c.speedStart = "slow";
          c.speedEnd = "fast";
        }
        return one(c);
      }
    }
    if (name === "Prism" && isFirst) {
      if (suffix === "" || suffix === "Macro") {
        return setsOf(f).map((s) => ({
          type: /open|out|off|no prism/i.test(s.name) ? "NoFunction" : "Prism",
          dmxRange: [s.from, s.to] as Range,
          comment: s.name,
        }));
      }
      if (suffix === "PosRotate" || suffix === "SelectSpin") return rotationSpeeds("PrismRotation", range, f.physical);
      if (suffix === "Pos") return one({ type: "PrismRotation", ...angles(f.physical) });
    }
    if ((name === "Frost" || name === "Focus") && isFirst && suffix === "") return one({ type: name });
    if (name === "ColorMacro" && isFirst) {
      if (suffix === "Rate") return one({ type: "EffectSpeed", speedStart: "slow", speedEnd: "fast" });
      if (suffix === "") return setsOf(f).map((s) => ({ type: "ColorPreset", comment: s.name || f.name, dmxRange: [s.from, s.to] as Range }));
    }
    if (name === "Effects" && isFirst) {
      if (suffix === "Rate") return one({ type: "EffectSpeed", speedStart: "slow", speedEnd: "fast" });
      if (suffix === "") return setsOf(f).map((s) => ({ type: "Effect", effectName: s.name || f.name, dmxRange: [s.from, s.to] as Range }));
    }
  }
  return one({ type: "Generic", comment: f.name });
}

export { physicalRange };
