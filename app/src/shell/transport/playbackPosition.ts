// Where the replay is between two status ticks: the status's position, moved on by the
// time since that status times the speed, never past the end.
import { useEffect, useState } from "react";

export interface PlaybackStatus {
  file: string;
  positionMs: number;
  durationMs: number;
  playing: boolean;
  speed: number;
  looping: boolean;
  music: boolean;
}

/** The playback object of a status, read defensively (null when nothing plays). */
export function playbackOf(value: unknown): PlaybackStatus | null {
  if (!value || typeof value !== "object") return null;
  const p = value as Record<string, unknown>;
  const number = (v: unknown, fallback = 0) => (typeof v === "number" && Number.isFinite(v) ? v : fallback);
  return {
    file: typeof p.file === "string" ? p.file : "",
    positionMs: number(p.positionMs),
    durationMs: number(p.durationMs),
    playing: p.playing === true,
    speed: number(p.speed, 1),
    looping: p.looping === true,
    music: p.music === true,
  };
}

export function shownPosition(playback: PlaybackStatus, elapsedMs: number): number {
  if (!playback.playing) return playback.positionMs;
  return Math.min(playback.durationMs, playback.positionMs + elapsedMs * playback.speed);
}

export const POSITION_TICK_MS = 100;

/** The shown position: set by each status, advanced every 100 ms while playing. */
export function usePlaybackPosition(playback: PlaybackStatus | null): number {
  const [shown, setShown] = useState(playback?.positionMs ?? 0);
  const { positionMs = 0, playing = false, speed = 1, durationMs = 0 } = playback ?? {};
  useEffect(() => {
    setShown(positionMs);
    if (!playing) return;
    const since = Date.now();
    const timer = setInterval(() => {
      setShown(shownPosition({ positionMs, playing, speed, durationMs } as PlaybackStatus, Date.now() - since));
    }, POSITION_TICK_MS);
    return () => clearInterval(timer);
  }, [positionMs, playing, speed, durationMs]);
  return shown;
}
