// What the autoloop and step transports need of the autoloop player, and a hook that reads
// it on every animation frame without re-rendering unless something shown changes.
import { useEffect, useRef, useSyncExternalStore } from "react";
import type { Played } from "../effects/autoloopOps";

export interface PreviewPlayer {
  playing(): boolean;
  play(): void;
  pause(): void;
  /** Places the transport at a loop beat. */
  seek(beats: number): void;
  /** Where the preview stands, in loop beats. */
  position(): number;
  /** The loop's beats as the player holds it. */
  beats(): number;
  playingStep(): Played | null;
  holdingStep(): boolean;
  stepSpan(): Played | null;
  subscribe(listener: () => void): () => void;
  version: number;
}

/** The player's change counter as React state: components re-render when it plays, pauses or seeks. */
export function usePlayerVersion(player: PreviewPlayer): number {
  return useSyncExternalStore(
    (listener) => player.subscribe(listener),
    () => player.version,
  );
}

/** Calls `frame` with the player's position on every animation frame while mounted. */
export function usePlayerFrames(player: PreviewPlayer, frame: (beats: number) => void): void {
  const latest = useRef(frame);
  latest.current = frame;
  useEffect(() => {
    let id = 0;
    const tick = () => {
      latest.current(player.position());
      id = requestAnimationFrame(tick);
    };
    tick();
    return () => cancelAnimationFrame(id);
  }, [player]);
}
