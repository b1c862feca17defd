import type { Rung } from "../render/qualityLadder";
import type { KeptLevel, LadderMemory, StageQuality } from "../render/stage/stageTypes";

// The editor stage's quality ladder as the last start left it, per chosen quality, in the page's
// storage: the next start begins at that level instead of drawing its first frames at rungs
// found too slow. Kept for one renderer and one ladder's length: another renderer (a GPU
// fitted, a new driver) or a changed ladder starts afresh. With the level, the rest its tries of
// the rung above came to, at rest and in motion: the next start does not try at once a rung the
// last one found too slow.

export const LADDER_KEY = "lumvik-stage-ladder";

interface Kept {
  renderer: string;
  rungs: number;
  levels: Partial<Record<StageQuality, number>>;
  // In ms; missing in a record from before they were kept.
  restsAbove?: Partial<Record<StageQuality, number>>;
  // In windows of frames; missing in a record from before they were kept.
  roomsAbove?: Partial<Record<StageQuality, number>>;
}

function read(storage: Storage | undefined): Kept | null {
  try {
    const value: unknown = JSON.parse(storage?.getItem(LADDER_KEY) ?? "null");
    if (typeof value !== "object" || value === null) return null;
    const { renderer, rungs, levels, restsAbove, roomsAbove } = value as Record<string, unknown>;
    if (typeof renderer !== "string" || typeof rungs !== "number" || typeof levels !== "object" || levels === null) return null;
    const perQuality = (record: unknown) => (typeof record === "object" && record !== null ? (record as Partial<Record<StageQuality, number>>) : {});
    return { renderer, rungs, levels: levels as Kept["levels"], restsAbove: perQuality(restsAbove), roomsAbove: perQuality(roomsAbove) };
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
    kept(quality, rungs): KeptLevel | null {
      const kept = own(rungs);
      const level = kept?.levels[quality];
      if (typeof level !== "number" || !Number.isInteger(level) || level < 0 || level >= rungs.length) return null;
      const amount = (value: unknown) => (typeof value === "number" && Number.isFinite(value) && value >= 0 ? value : 0);
      const room = amount(kept?.roomsAbove?.[quality]);
      return { level, restAbove: amount(kept?.restsAbove?.[quality]), ...(room > 0 ? { roomAbove: room } : {}) };
    },
    settled(quality, rungs, { level, restAbove, roomAbove }) {
      const kept = own(rungs) ?? { renderer, rungs: rungs.length, levels: {} };
      kept.levels[quality] = level;
      kept.restsAbove = { ...kept.restsAbove, [quality]: restAbove };
      kept.roomsAbove = { ...kept.roomsAbove, [quality]: roomAbove ?? 0 };
      try {
        storage?.setItem(LADDER_KEY, JSON.stringify(kept));
      } catch {
        // Ignored: see above.
      }
    },
  };
}
