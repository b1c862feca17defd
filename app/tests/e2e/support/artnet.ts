import { createSocket } from "node:dgram";

// ArtDmx for one port address: "Art-Net", OpCode 0x5000, ProtVer 14, Sequence, Physical,
// SubUni, Net, Length (big-endian), then the channel values.
export function artDmx(portAddress: number, values: number[]): Buffer {
  const header = [0x41, 0x72, 0x74, 0x2d, 0x4e, 0x65, 0x74, 0x00, 0x00, 0x50, 0x00, 0x0e, 0x00, 0x00];
  return Buffer.from([...header, portAddress & 0xff, (portAddress >> 8) & 0x7f, values.length >> 8, values.length & 0xff, ...values]);
}

/** Sends one ArtDmx to the program's node on 127.0.0.1:6454, from a fresh source port. */
export function sendArtDmx(portAddress: number, values: number[]): void {
  const socket = createSocket("udp4");
  socket.send(artDmx(portAddress, values), 6454, "127.0.0.1", () => socket.close());
}

/** UDP 6454 held exclusively, as another visualizer would hold it, until released. */
export interface HeldArtNetPort {
  release(): Promise<void>;
}

export async function holdArtNetPort(): Promise<HeldArtNetPort> {
  const holder = createSocket({ type: "udp4", reuseAddr: false });
  await new Promise<void>((done, fail) => {
    holder.once("error", fail);
    holder.bind({ port: 6454, address: "0.0.0.0", exclusive: true }, () => done());
  });
  let open = true;
  return {
    release: () =>
      new Promise<void>((done) => {
        if (!open) return done();
        open = false;
        holder.close(() => done());
      }),
  };
}
