import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";

// What the X display shows, as a person in front of it sees it: the root window read with xwd
// (not the page's canvas, not the driver's screenshot, which makes the page present a frame),
// and the X server's own pointer and keyboard through xdotool.

export interface ScreenImage {
  readonly width: number;
  readonly height: number;
  // Red, green and blue of the pixel at (x, y).
  rgb(x: number, y: number): [number, number, number];
}

// Reads an xwd dump of a TrueColor screen (ZPixmap, 24 or 32 bits a pixel).
export function readXwd(data: Buffer): ScreenImage {
  const field = (i: number) => data.readUInt32BE(i * 4);
  const [headerSize, , format, , width, height, , byteOrder, , , , bitsPerPixel, bytesPerLine] = Array.from({ length: 13 }, (_, i) => field(i));
  const [redMask, greenMask, blueMask] = [field(14), field(15), field(16)];
  const colours = field(19);
  if (format !== 2 || (bitsPerPixel !== 32 && bitsPerPixel !== 24)) throw new Error(`xwd: format ${format}, ${bitsPerPixel} bits a pixel is not read here`);
  const start = headerSize + colours * 12;
  const bytes = bitsPerPixel / 8;
  const channel = (pixel: number, mask: number) => {
    const shift = 31 - Math.clz32(mask & -mask);
    return (((pixel & mask) >>> shift) * 255) / (mask >>> shift);
  };
  return {
    width,
    height,
    rgb(x, y) {
      const at = start + y * bytesPerLine + x * bytes;
      let pixel = 0;
      for (let b = 0; b < bytes; b++) pixel |= data[at + b] << (8 * (byteOrder === 0 ? b : bytes - 1 - b));
      return [channel(pixel, redMask), channel(pixel, greenMask), channel(pixel, blueMask)];
    },
  };
}

export function grabScreen(): ScreenImage {
  return readXwd(execFileSync("xwd", ["-root", "-silent"], { maxBuffer: 64 * 1024 * 1024 }));
}

// Mean absolute difference of two pictures over a box (0..255 a channel).
export function difference(a: ScreenImage, b: ScreenImage, box: { x: number; y: number; width: number; height: number }): number {
  let sum = 0;
  let n = 0;
  for (let y = Math.max(0, box.y); y < Math.min(a.height, box.y + box.height); y++) {
    for (let x = Math.max(0, box.x); x < Math.min(a.width, box.x + box.width); x++) {
      const p = a.rgb(x, y);
      const q = b.rgb(x, y);
      sum += Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]);
      n += 3;
    }
  }
  return n ? sum / n : 0;
}

export function xdotool(...args: string[]): void {
  execFileSync("xdotool", args, { stdio: "ignore" });
}

// Writes the picture as a PNG (to look at when a test fails).
export function savePng(image: ScreenImage, path: string): void {
  const { width, height } = image;
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) raw.set(image.rgb(x, y).map(Math.round), y * (width * 3 + 1) + 1 + x * 3);
  }
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes: Buffer) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type: string, data: Buffer) => {
    const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  writeFileSync(path, Buffer.concat([signature, chunk("IHDR", header), chunk("IDAT", deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]));
}
