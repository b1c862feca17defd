/// <reference lib="webworker" />
import { decodeBase64 } from "./base64";
import { readVenueFile } from "./readVenueFile";
import { emptyVenueFile } from "./venueTypes";
import type { VenueReadReply, VenueReadRequest } from "./venueReaderClient";

// Decodes and scans a venue file off the page's thread: a file of tens of MiB takes seconds.
const scope = self as unknown as DedicatedWorkerGlobalScope;
scope.onmessage = (event: MessageEvent<VenueReadRequest>) => {
  const { id, base64 } = event.data;
  const started = performance.now();
  const bytes = typeof base64 === "string" ? decodeBase64(base64) : null;
  const decoded = performance.now();
  const times = { textsMs: 0, structureMs: 0, positionsMs: 0 };
  const file = bytes ? readVenueFile(bytes, times) : emptyVenueFile();
  const reply: VenueReadReply = { id, file, decodeMs: decoded - started, scanMs: performance.now() - decoded, ...times };
  scope.postMessage(reply);
};
