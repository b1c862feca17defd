import { createSocket, type Socket } from "node:dgram";
import { artDmx } from "../../tests/e2e/support/artnet";
import { rigOf, type Rig, type RigKind } from "./rig";

// Sends the rig's DMX to the program's node on 127.0.0.1:6454 as ArtDmx, `hz` times a second,
// over `universes` universes (at least the rig's own). Universe 0 carries a frame number in
// its last three channels, which no head of the rig uses, so that a page can tell which send
// a value came from; the time of every send is kept by that number.

export const SEQUENCE_CHANNEL = 509;

export const wallNow = (): number => performance.timeOrigin + performance.now();

export class RigSender {
  readonly sentAt = new Map<number, number>();
  private socket: Socket | null = null;
  private timer: NodeJS.Timeout | null = null;
  private sequence = 0;
  // The moment the rig's values stay at while held, else null (they follow the clock).
  private heldAt: number | null = null;
  private lastAt = 0;

  private readonly rig: Rig;

  constructor(
    heads: number,
    private readonly universes = 0,
    private readonly hz = 44,
    kind?: RigKind,
  ) {
    this.rig = rigOf(heads, kind);
  }

  start(): void {
    this.stop();
    this.socket = createSocket("udp4");
    const t0 = wallNow();
    let next = performance.now();
    const tick = () => {
      const t = this.heldAt ?? (wallNow() - t0) / 1000;
      this.lastAt = t;
      const sequence = ++this.sequence;
      for (let u = 0; u < Math.max(this.universes, this.rig.universes); u++) {
        const data = this.rig.universe(u, t);
        // Universes beyond the rig's change every frame too, as a busy show's would.
        if (u >= this.rig.universes) for (let n = 0; n < 512; n++) data[n] = (sequence + n) & 0xff;
        if (u === 0) {
          data[SEQUENCE_CHANNEL - 1] = (sequence >> 16) & 0xff;
          data[SEQUENCE_CHANNEL] = (sequence >> 8) & 0xff;
          data[SEQUENCE_CHANNEL + 1] = sequence & 0xff;
        }
        this.socket?.send(artDmx(u, Array.from(data)), 6454, "127.0.0.1");
      }
      this.sentAt.set(sequence, wallNow());
      // Steady rate: each tick is aimed at its own slot, not at the previous tick's end.
      next += 1000 / this.hz;
      this.timer = setTimeout(tick, Math.max(0, next - performance.now()));
    };
    tick();
  }

  // Keeps sending, the values of the last send or of the moment `at` (seconds after the
  // start): a still picture that still has its signal.
  hold(held: boolean, at = this.lastAt): void {
    this.heldAt = held ? at : null;
  }

  stop(): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    this.socket?.close();
    this.socket = null;
  }
}
