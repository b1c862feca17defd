// The X display as a person meets it: the pointer and the keyboard moved by the X server's own
// input (xdotool), and what the display shows read from the display itself (its screen memory,
// or xwd), not from the web view's own idea of its page.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { deflateSync } from "node:zlib";

import type { Session } from "./webdriver";

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

export function xdotool(...args: string[]): string {
  return execFileSync("xdotool", args, { encoding: "utf8" }).trim();
}

/** Where the page's (0, 0) lies on the screen: learnt from pointer moves the page sees. */
export async function pageOrigin(session: Session): Promise<[number, number]> {
  await session.execute(
    `window.__screenOrigin = null;
     window.addEventListener("mousemove", (e) => (window.__screenOrigin = [e.screenX - e.clientX, e.screenY - e.clientY]), { once: true, capture: true });`,
  );
  const window = xdotool("search", "--onlyvisible", "--class", "lumvik").split("\n")[0];
  const geometry = xdotool("getwindowgeometry", "--shell", window);
  const at = (name: string) => Number(/^(\w+)=(\d+)$/m.exec(geometry.split("\n").find((l) => l.startsWith(name + "=")) ?? "")?.[2] ?? 0);
  // Into the window's lower half, where the page surely lies (the menu bar is at its top).
  for (let step = 0; step < 20; step++) {
    xdotool("mousemove", String(at("X") + at("WIDTH") / 2 + step), String(at("Y") + at("HEIGHT") / 2 + step));
    const origin = await session.execute<[number, number] | null>(`return window.__screenOrigin;`);
    if (origin) return origin;
    await sleep(100);
  }
  throw new Error("the page saw none of the pointer's moves");
}

/** Moves the X pointer to a page point and clicks there with the first button. */
export async function clickPagePoint(session: Session, point: [number, number], origin?: [number, number]): Promise<void> {
  const [ox, oy] = origin ?? (await pageOrigin(session));
  xdotool("mousemove", String(Math.round(ox + point[0])), String(Math.round(oy + point[1])));
  await sleep(60);
  xdotool("click", "1");
}

/**
 * A page script's function `pageBox(element)`: the element's box in the page's pixels. WebKit
 * gives an element's client rectangle in its own zoomed pixels (the interface size's CSS zoom),
 * so the rectangle is scaled by the zoom of the element and its ancestors.
 */
export const PAGE_BOX = `const pageBox = (e) => {
  let zoom = 1;
  for (let a = e; a; a = a.parentElement) zoom *= Number.parseFloat(getComputedStyle(a).zoom) || 1;
  const r = e.getBoundingClientRect();
  return { left: r.left * zoom, top: r.top * zoom, width: r.width * zoom, height: r.height * zoom, right: r.right * zoom, bottom: r.bottom * zoom };
};`;

/** Clicks the middle of the shown element `selector` finds (whose text is `text`, if given), by the X pointer. */
export async function clickElement(session: Session, selector: string, text?: string, timeoutMs = 15_000): Promise<void> {
  const point = await session.waitFor<[number, number]>(
    `${PAGE_BOX}
     const element = [...document.querySelectorAll(arguments[0])].find((e) => e.getClientRects().length > 0 && (arguments[1] === null || e.textContent.trim() === arguments[1]));
     if (!element) return null;
     const r = pageBox(element);
     return [r.left + r.width / 2, r.top + r.height / 2];`,
    timeoutMs,
    selector,
    text ?? null,
  );
  await clickPagePoint(session, point);
}

export interface XScreen {
  /** Clicks the middle of the element (CSS, or XPath from "//"), with modifiers held ("ctrl", "shift"). */
  click(selector: string, options?: { button?: 1 | 3; count?: number; hold?: readonly string[]; offset?: [number, number] }): Promise<void>;
  /** Clicks the element until `done` (a page function body) holds, as a person clicks again when nothing happened. */
  clickUntil(selector: string, done: string, tries?: number): Promise<void>;
  /** Moves the pointer over the element's middle. */
  hover(selector: string): Promise<void>;
  /** Types text where the keyboard focus is, one key after another (`delayMs` between keys). */
  type(text: string, delayMs?: number): void;
  /** Presses keys where the focus is ("Escape", "ctrl+k", "Return"). */
  key(...keys: string[]): void;
  /** The whole display as PNG bytes. */
  screenshot(): Buffer;
}

/** The X display's input and picture for this session's window, aimed at the page's elements. */
export async function xScreen(session: Session): Promise<XScreen> {
  const [ox, oy] = await pageOrigin(session);
  const centre = async (selector: string, offset: [number, number] = [0, 0]) => {
    const middle = await session.waitFor<[number, number]>(
      `${PAGE_BOX}
       const s = arguments[0];
       const found = s.startsWith("//")
         ? (() => { const r = document.evaluate(s, document, null, XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null); return Array.from({ length: r.snapshotLength }, (_, i) => r.snapshotItem(i)); })()
         : [...document.querySelectorAll(s)];
       // The first that is on screen: a control may be drawn twice, one copy hidden.
       const el = found.find((e) => e.getClientRects().length > 0 && e.getBoundingClientRect().width > 0);
       if (!el) return null;
       el.scrollIntoView({ block: "nearest" });
       const r = pageBox(el);
       return [r.left + r.width / 2, r.top + r.height / 2];`,
      15_000,
      selector,
    );
    return { x: Math.round(ox + middle[0] + offset[0]), y: Math.round(oy + middle[1] + offset[1]) };
  };
  const screen: XScreen = {
    async click(selector, options = {}) {
      const at = await centre(selector, options.offset);
      const hold = options.hold ?? [];
      xdotool("mousemove", String(at.x), String(at.y));
      await sleep(30);
      for (const key of hold) xdotool("keydown", key);
      xdotool("click", "--repeat", String(options.count ?? 1), "--delay", "90", String(options.button ?? 1));
      for (const key of hold) xdotool("keyup", key);
    },
    async clickUntil(selector, done, tries = 3) {
      for (let attempt = 1; ; attempt++) {
        await screen.click(selector);
        try {
          await session.waitFor(done, 4_000);
          return;
        } catch (error) {
          if (attempt >= tries) throw error;
        }
      }
    },
    async hover(selector) {
      const at = await centre(selector);
      xdotool("mousemove", String(at.x), String(at.y));
    },
    type(text, delayMs = 25) {
      xdotool("type", "--delay", String(delayMs), "--", text);
    },
    key(...keys) {
      for (const key of keys) xdotool("key", "--delay", "40", key);
    },
    screenshot() {
      return screenPng();
    },
  };
  return screen;
}

/** Presses one key (an X key name: "Escape", "Return", "ctrl+k") by the X keyboard. */
export function pressKey(key: string): void {
  xdotool("key", key);
}

/** The whole X screen: width, height and its pixels as red, green, blue bytes. */
export interface ScreenImage {
  width: number;
  height: number;
  rgb: Buffer;
}

/**
 * Reads the X screen: the virtual display's own screen memory, kept in a file that
 * scripts/test-e2e.sh names; else the root window through the X server (xwd), which on Xvfb
 * gives GTK's pop-up menus as black boxes though the screen shows them drawn.
 */
export function readScreen(): ScreenImage {
  const screenFile = process.env.LUMVIK_E2E_SCREEN;
  const xwd = screenFile && existsSync(screenFile) ? readFileSync(screenFile) : execFileSync("xwd", ["-root", "-silent"], { maxBuffer: 64 << 20 });
  const field = (i: number) => xwd.readUInt32BE(i * 4);
  const headerSize = field(0);
  const [width, height] = [field(4), field(5)];
  const byteOrder = field(7);
  const bitsPerPixel = field(11);
  const bytesPerLine = field(12);
  const masks = [field(14), field(15), field(16)];
  const colours = field(19);
  if (bitsPerPixel !== 32 && bitsPerPixel !== 24) throw new Error(`xwd gave ${bitsPerPixel} bits a pixel`);
  const data = headerSize + colours * 12;
  const rgb = Buffer.alloc(width * height * 3);
  const shifts = masks.map((m) => Math.log2(m & -m));
  const bytes = bitsPerPixel / 8;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const at = data + y * bytesPerLine + x * bytes;
      const pixel = bytes === 4 ? (byteOrder === 0 ? xwd.readUInt32LE(at) : xwd.readUInt32BE(at)) : byteOrder === 0 ? xwd.readUIntLE(at, 3) : xwd.readUIntBE(at, 3);
      for (let c = 0; c < 3; c++) rgb[(y * width + x) * 3 + c] = (pixel & masks[c]) >>> shifts[c];
    }
  }
  return { width, height, rgb };
}

/** Mean absolute difference of two screens over a box, 0..255 a channel. */
export function difference(a: ScreenImage, b: ScreenImage, box: { x: number; y: number; width: number; height: number }): number {
  let sum = 0;
  let n = 0;
  for (let y = Math.max(0, box.y); y < Math.min(a.height, box.y + box.height); y++) {
    for (let x = Math.max(0, box.x); x < Math.min(a.width, box.x + box.width); x++) {
      for (let c = 0; c < 3; c++) sum += Math.abs(a.rgb[(y * a.width + x) * 3 + c] - b.rgb[(y * b.width + x) * 3 + c]);
      n += 3;
    }
  }
  return n ? sum / n : 0;
}

/** The screen's area as PNG bytes. */
export function screenPng(image: ScreenImage = readScreen(), area?: { x: number; y: number; w: number; h: number }): Buffer {
  const { x, y, w, h } = area ?? { x: 0, y: 0, w: image.width, h: image.height };
  const raw = Buffer.alloc((w * 3 + 1) * h);
  for (let row = 0; row < h; row++) {
    image.rgb.copy(raw, row * (w * 3 + 1) + 1, ((y + row) * image.width + x) * 3, ((y + row) * image.width + x + w) * 3);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(w, 0);
  header.writeUInt32BE(h, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([PNG_SIGNATURE, chunk("IHDR", header), chunk("IDAT", deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]);
}

/** The screen's area as a PNG file, for a person to look at. */
export function saveScreenPng(path: string, image: ScreenImage = readScreen(), area?: { x: number; y: number; w: number; h: number }): void {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, screenPng(image, area));
}

/** Where the program's window lies on the screen. */
export function programWindow(): { id: string; x: number; y: number; w: number; h: number } {
  const id = xdotool("search", "--onlyvisible", "--class", "lumvik").split("\n")[0];
  const geometry = xdotool("getwindowgeometry", "--shell", id);
  const value = (name: string) => Number(new RegExp(`^${name}=(\\d+)$`, "m").exec(geometry)?.[1] ?? 0);
  return { id, x: value("X"), y: value("Y"), w: value("WIDTH"), h: value("HEIGHT") };
}

/** Saves the program's window, as the display shows it, to `path` (when a folder is set for looks). */
export function saveWindowLook(name: string): void {
  const folder = process.env.LUMVIK_E2E_LOOKS;
  if (!folder) return;
  const window = programWindow();
  const image = readScreen();
  const w = Math.min(window.w, image.width - window.x);
  const h = Math.min(window.h, image.height - window.y);
  saveScreenPng(`${folder}/${name}.png`, image, { x: window.x, y: window.y, w, h });
}

const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes: Buffer): number {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type: string, data: Buffer): Buffer {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}
