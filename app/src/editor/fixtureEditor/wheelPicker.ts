// The ways a wheel picker can move a wheel, by the kinds of its ranges.
import { translate } from "../../i18n";
import type { Wheel } from "../../library/profile";

export type WheelPickMode = "slot" | "split" | "shake" | "scroll";

const MODE_OF: Readonly<Record<string, WheelPickMode>> = {
  slot: "slot",
  slots: "slot",
  splits: "split",
  shakes: "shake",
  spin: "scroll",
  stop: "scroll",
};

const isColourWheel = (attr: string): boolean => attr === "colorWheel" || attr === "laserColor" || /^derbyColor\d*$/.test(attr);

/** The picker's modes in a fixed order, each with its button's label. */
export function wheelPickModes(wheel: Wheel, attr: string): { mode: WheelPickMode; label: string }[] {
  const present = new Set(wheel.ranges.map((r) => MODE_OF[r.kind]).filter((m) => m !== undefined));
  const slotLabel =
    attr === "gobo" || attr === "rotatingGobo"
      ? translate("Gobo")
      : attr === "laserPattern"
        ? translate("Pattern")
        : isColourWheel(attr)
          ? translate("Color")
          : translate("Slot");
  const labels: Record<WheelPickMode, string> = {
    slot: slotLabel,
    split: translate("Split"),
    shake: translate("Shake"),
    scroll: isColourWheel(attr) ? translate("Rainbow") : translate("Scroll"),
  };
  return (["slot", "split", "shake", "scroll"] as const).filter((m) => present.has(m)).map((mode) => ({ mode, label: labels[mode] }));
}
