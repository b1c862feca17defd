// The badge on the panel's "Send to SoundSwitch…" button: how many scenes or autoloops are
// new or changed since they were sent.
import type { SendStanding } from "./sendTypes";

export interface CountedItem {
  id: string;
  /** A scene with a light, an autoloop with a step. */
  hasContent: boolean;
}

export interface CountedBuild {
  canSend: boolean;
  standing: SendStanding | null;
}

/** Nothing while it cannot be known yet. */
export function toSendCount(
  items: readonly CountedItem[],
  projects: readonly { exists: boolean }[] | null,
  builds: ReadonlyMap<string, CountedBuild>,
): number | null {
  if (projects !== null && !projects.some((p) => p.exists)) return items.filter((i) => i.hasContent).length;
  const known = [...builds.values()].some((b) => b.standing !== null);
  if (!known && items.length > 0) return null;
  return items.filter((i) => {
    const b = builds.get(i.id);
    return b?.canSend && b.standing?.state !== "sent";
  }).length;
}
