import type { Rung } from "../render/qualityLadder";
import type { LadderMemory, StageQuality } from "../render/stage/stageTypes";

// The editor stage's quality ladder as the last start left it, per chosen quality, in the page's
// storage: the next start begins at that level instead of drawing its first frames at rungs
// found too slow. Kept for one renderer and one ladder's length: another renderer (a GPU
// fitted, a new driver) or a changed ladder starts afresh.

export const LADDER_KEY = "lumvik-stage-ladder";

interface Kept {
  renderer: string;
  rungs: number;
  levels: Partial<Record<StageQuality, number>>;
}

function read(storage: Storage | undefined): Kept | null {
  try {
    const value: unknown = JSON.parse(storage?.getItem(LADDER_KEY) ?? "null");
    if (typeof value !== "object" || value === null) return null;
    const { renderer, rungs, levels } = value as Record<string, unknown>;
    if (typeof renderer !== "string" || typeof rungs !== "number" || typeof levels !== "object" || levels === null) return null;
    return { renderer, rungs, levels: levels as Kept["levels"] };
  } catch {
    return null;
  }
}

// Storage can be full or refused; the level is a convenience, so failures change nothing.
export function ladderMemory(renderer: string, storage: Storage | undefined = globalThis.localStorage): LadderMemory {
  const own = (rungs: readonly Rung[]) => {
    const kept = read(storage);
    return kept && kept.renderer === renderer && kept.rungs === rungs.length ? kept : null;
  };
  return {
    kept(quality, rungs) {
      const level = own(rungs)?.levels[quality];
      return typeof level === "number" && Number.isInteger(level) && level >= 0 && level < rungs.length ? level : null;
    },
    settled(quality, rungs, level) {
      const kept = own(rungs) ?? { renderer, rungs: rungs.length, levels: {} };
      kept.levels[quality] = level;
      try {
        storage?.setItem(LADDER_KEY, JSON.stringify(kept));
      } catch {
        // Ignored: see above.
      }
    },
  };
}
