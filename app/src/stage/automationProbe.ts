import { dmxStore } from "../live/dmxStore";
import type { StageView } from "../render/stageView";

// While WebDriver drives the page (the end-to-end tests and the real program's benchmarks),
// they reach its stage and DMX store here; a page a person uses never sets it.

export interface StageProbe {
  view: StageView;
  dmx: typeof dmxStore;
}

export function exposeToAutomation(view: StageView): () => void {
  if (typeof navigator === "undefined" || !navigator.webdriver) return () => {};
  const w = window as unknown as { __lumvikStage?: StageProbe };
  const probe: StageProbe = { view, dmx: dmxStore };
  w.__lumvikStage = probe;
  return () => {
    if (w.__lumvikStage === probe) delete w.__lumvikStage;
  };
}
