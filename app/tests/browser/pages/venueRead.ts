// A test page: the venue-file reader as the import dialog runs it, in its worker. The
// benchmark fetches a venue file's Base64 text, reads it and gets the worker's times with the
// longest tasks and frame gaps the page's own thread saw meanwhile.
import { VenueFileReader } from "../../../src/soundswitch/venue/venueReaderClient";

export interface VenueReadFigures {
  decodeMs: number;
  scanMs: number;
  textsMs: number;
  structureMs: number;
  positionsMs: number;
  totalMs: number;
  longestTaskMs: number;
  longestFrameGapMs: number;
  /** Frames the page drew while the worker read. */
  frames: number;
  venues: number;
  lights: number;
  profiles: number;
  positions: number;
}

declare global {
  interface Window {
    __readVenue?: (url: string) => Promise<VenueReadFigures>;
  }
}

const reader = new VenueFileReader();

window.__readVenue = async (url) => {
  const base64 = await (await fetch(url)).text();
  let longestTaskMs = 0;
  const tasks = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longestTaskMs = Math.max(longestTaskMs, entry.duration);
  });
  tasks.observe({ type: "longtask" });
  let longestFrameGapMs = 0;
  let lastFrame = performance.now();
  let drawing = true;
  let frames = 0;
  const frame = (now: number) => {
    frames++;
    longestFrameGapMs = Math.max(longestFrameGapMs, now - lastFrame);
    lastFrame = now;
    if (drawing) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  const started = performance.now();
  const read = await reader.read(base64);
  const totalMs = performance.now() - started;
  const drawn = frames;
  // Let the tasks that end the read report before the observer stops.
  await new Promise((resolve) => setTimeout(resolve, 100));
  drawing = false;
  tasks.disconnect();
  const { file, decodeMs, scanMs, textsMs, structureMs, positionsMs } = read;
  return {
    decodeMs, scanMs, textsMs, structureMs, positionsMs, totalMs, longestTaskMs, longestFrameGapMs, frames: drawn,
    venues: file.venues.length,
    lights: file.venues.reduce((n, v) => n + v.lights.length, 0),
    profiles: file.profiles.size,
    positions: file.positions?.length ?? -1,
  };
};
