import { execFileSync } from "node:child_process";
import { deflateSync } from "node:zlib";

import type { Session } from "./webdriver";

// The real program driven as a person drives it: the X server's own pointer and keyboard
// (xdotool on the test's display), aimed at elements the page names; and what the display
// itself shows, read with xwd. Nothing here goes through the page's own event calls.

const xdotool = (...args: string[]): void => {
  execFileSync("xdotool", args, { stdio: ["ignore", "ignore", "pipe"] });
};

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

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

/** Where the page's (0, 0) lies on the display, found by moving the X pointer and reading where the page saw it. */
async function pageOrigin(session: Session): Promise<{ x: number; y: number }> {
  const size = await session.execute<{ w: number; h: number }>(`return { w: innerWidth, h: innerHeight };`);
  for (const [x, y] of [
    [Math.round(size.w / 2), Math.round(size.h / 2)],
    [Math.round(size.w / 2), Math.round(size.h / 2) + 60],
    [200, 200],
  ]) {
    xdotool("mousemove", String(x - 3), String(y - 3));
    await sleep(200);
    await session.execute(
      `window.__xSeen = null;
       window.__xSeeing ??= window.addEventListener("mousemove", (e) => (window.__xSeen = { cx: e.clientX, cy: e.clientY }), { capture: true }) ?? true;`,
    );
    xdotool("mousemove", String(x), String(y));
    const deadline = Date.now() + 5000;
    while (Date.now() < deadline) {
      await sleep(150);
      // The last move the page saw is the one to (x, y): an earlier one still queued may come first.
      const seen = await session.execute<{ cx: number; cy: number } | null>(`return window.__xSeen;`);
      if (seen) {
        await sleep(150);
        const last = (await session.execute<{ cx: number; cy: number } | null>(`return window.__xSeen;`)) ?? seen;
        return { x: x - last.cx, y: y - last.cy };
      }
    }
  }
  throw new Error("the page never saw the X pointer move");
}

/** The X display's input and picture for this session's window. */
export async function xScreen(session: Session): Promise<XScreen> {
  const origin = await pageOrigin(session);
  const centre = async (selector: string, offset: [number, number] = [0, 0]) => {
    const rect = await session.waitFor<{ x: number; y: number } | null>(
      `const s = arguments[0];
       const found = s.startsWith("//")
         ? (() => { const r = document.evaluate(s, document, null, XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null); return Array.from({ length: r.snapshotLength }, (_, i) => r.snapshotItem(i)); })()
         : [...document.querySelectorAll(s)];
       // The first that is on screen: a control may be drawn twice, one copy hidden.
       const el = found.find((e) => e.getClientRects().length > 0 && e.getBoundingClientRect().width > 0);
       if (!el) return null;
       el.scrollIntoView({ block: "nearest" });
       const r = el.getBoundingClientRect();
       return { x: r.left + r.width / 2, y: r.top + r.height / 2 };`,
      15_000,
      selector,
    );
    if (!rect) throw new Error(`no ${selector} on screen`);
    return { x: Math.round(origin.x + rect.x + offset[0]), y: Math.round(origin.y + rect.y + offset[1]) };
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
      return xwdToPng(execFileSync("xwd", ["-root", "-silent"], { maxBuffer: 256 << 20 }));
    },
  };
  return screen;
}

/** A true-colour xwd picture (24 or 32 bits a pixel, as Xvfb's screens give it) as PNG bytes. */
export function xwdToPng(xwd: Buffer): Buffer {
  const field = (i: number) => xwd.readUInt32BE(i * 4);
  const [headerSize, , , depthBits, width, height, , byteOrder, , , , bitsPerPixel, bytesPerLine] = Array.from({ length: 13 }, (_, i) => field(i));
  if ((bitsPerPixel !== 32 && bitsPerPixel !== 24) || depthBits < 24) throw new Error(`xwd of ${bitsPerPixel} bits a pixel is not read here`);
  const bytes = bitsPerPixel / 8;
  const [redMask, greenMask, blueMask] = [field(14), field(15), field(16)];
  const colours = field(19);
  const start = headerSize + colours * 12;
  const shift = (mask: number) => 31 - Math.clz32(mask & -mask);
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width * 3 + 1)] = 0;
    for (let x = 0; x < width; x++) {
      const at = start + y * bytesPerLine + x * bytes;
      const pixel = byteOrder === 0 ? xwd.readUIntLE(at, bytes) : xwd.readUIntBE(at, bytes);
      const out = y * (width * 3 + 1) + 1 + x * 3;
      raw[out] = (pixel & redMask) >>> shift(redMask);
      raw[out + 1] = (pixel & greenMask) >>> shift(greenMask);
      raw[out + 2] = (pixel & blueMask) >>> shift(blueMask);
    }
  }
  const chunk = (type: string, data: Buffer) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "ascii");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", ihdr), chunk("IDAT", deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]);
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes: Buffer): number {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff]! ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
