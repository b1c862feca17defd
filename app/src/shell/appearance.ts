// Follows the system appearance: reduce transparency (opaque panels) and the macOS release.
import type { Bridge } from "../base/bridge/bridge";
import type { Appearance } from "../base/bridge/types";

const defaults: Appearance = { reduceTransparency: false, macos: null };

export function applyAppearance(appearance: Appearance): void {
  const marks = document.documentElement.dataset;
  marks.glass = appearance.reduceTransparency === true ? "solid" : "tinted";
  if (typeof appearance.macos === "number" && appearance.macos !== 0) marks.macos = String(appearance.macos);
  else delete marks.macos;
}

/** Applies the defaults at once, then every appearance the native side reports; failures keep the defaults. */
export async function watchAppearance(bridge: Pick<Bridge, "onAppearance" | "getAppearance">): Promise<void> {
  applyAppearance(defaults);
  try {
    await bridge.onAppearance((appearance) => applyAppearance({ ...defaults, ...appearance }));
    applyAppearance({ ...defaults, ...(await bridge.getAppearance()) });
  } catch {
    // Outside the shell, or refused: the defaults stand.
  }
}
