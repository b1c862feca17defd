// The page's side of the venue-file reader: posts the file's Base64 text to a worker and gets
// the venue model back, so that decoding and scanning never hold up the page's thread.
import { decodeBase64 } from "./base64";
import { readVenueFile } from "./readVenueFile";
import { TEXT_PIECE_CHARS, type VenueRead, type VenueReadReply, type VenueReadRequest } from "./venueReadMessages";
import { emptyVenueFile, type Venue } from "./venueTypes";

export type { VenueRead } from "./venueReadMessages";

export type VenueWorkerFactory = () => Worker | null;

const defaultWorker: VenueWorkerFactory = () =>
  typeof Worker === "undefined" ? null : new Worker(new URL("./venueReader.worker.ts", import.meta.url), { type: "module" });

const emptyRead = (): VenueRead => ({ file: emptyVenueFile(), decodeMs: 0, scanMs: 0, textsMs: 0, structureMs: 0, positionsMs: 0 });

export class VenueFileReader {
  private worker: Worker | null | undefined;
  private nextId = 1;
  private readonly waiting = new Map<number, { resolve: (read: VenueRead) => void; venues: Venue[] }>();

  constructor(private readonly makeWorker: VenueWorkerFactory = defaultWorker) {}

  // Never rejects: a file that cannot be read, or a worker that fails, gives no venues.
  read(base64: string): Promise<VenueRead> {
    const worker = this.ensureWorker();
    if (!worker) return Promise.resolve(readHere(base64));
    const id = this.nextId++;
    return new Promise((resolve) => {
      this.waiting.set(id, { resolve, venues: [] });
      void postPieces(worker, id, base64);
    });
  }

  dispose(): void {
    this.worker?.terminate();
    this.worker = undefined;
    this.settleAll();
  }

  private ensureWorker(): Worker | null {
    if (this.worker !== undefined) return this.worker;
    try {
      this.worker = this.makeWorker();
    } catch {
      this.worker = null;
    }
    this.worker?.addEventListener("message", (event: MessageEvent<VenueReadReply>) => {
      const reply = event.data;
      const waiting = this.waiting.get(reply.id);
      if (!waiting) return;
      for (const venue of reply.venues) waiting.venues.push(venue);
      if (reply.kind !== "done") return;
      this.waiting.delete(reply.id);
      const { profiles, positions, decodeMs, scanMs, textsMs, structureMs, positionsMs } = reply;
      waiting.resolve({ file: { venues: waiting.venues, profiles, positions }, decodeMs, scanMs, textsMs, structureMs, positionsMs });
    });
    this.worker?.addEventListener("error", () => {
      // A worker that failed is replaced on the next read.
      this.worker?.terminate();
      this.worker = undefined;
      this.settleAll();
    });
    return this.worker;
  }

  private settleAll(): void {
    for (const { resolve } of this.waiting.values()) resolve(emptyRead());
    this.waiting.clear();
  }
}

async function postPieces(worker: Worker, id: number, text: string): Promise<void> {
  for (let at = 0; ; at += TEXT_PIECE_CHARS) {
    const last = at + TEXT_PIECE_CHARS >= text.length;
    worker.postMessage({ id, piece: text.slice(at, at + TEXT_PIECE_CHARS), last } satisfies VenueReadRequest);
    if (last) return;
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
}

// Where no worker can run (unit tests in Node), the reader runs in place.
function readHere(base64: string): VenueRead {
  const bytes = decodeBase64(base64);
  const times = { textsMs: 0, structureMs: 0, positionsMs: 0 };
  return { ...emptyRead(), file: bytes ? readVenueFile(bytes, times) : emptyVenueFile(), ...times };
}
