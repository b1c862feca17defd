import { spawn, type ChildProcess } from "node:child_process";
import { createServer } from "node:net";

// A small W3C WebDriver client for WebKitWebDriver, enough to drive the real program:
// sessions, navigation and scripts. Every request has a time-out, because a program
// that does not allow automation leaves a new session hanging forever. The time-outs only
// tell a hang from an answer: on a loaded machine drawing in software, one script or click
// waits for the page's frame under way, and such frames can take many seconds.

export const webDriverPath = "/usr/bin/WebKitWebDriver";
const requestTimeoutMs = 120_000;

async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      server.close(() => resolve(port));
    });
  });
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export class WebDriverError extends Error {}

const elementKey = "element-6066-11e4-a52e-4f735466cecf";
export type ElementRef = { [elementKey]: string };
const elementId = (ref: ElementRef) => ref[elementKey];

export class WebDriver {
  private constructor(
    private readonly process: ChildProcess,
    readonly url: string,
  ) {}

  /** Starts WebKitWebDriver on a free loopback port and waits until it answers. */
  static async start(): Promise<WebDriver> {
    const port = await freePort();
    const child = spawn(webDriverPath, [`--port=${port}`], { stdio: ["ignore", "inherit", "inherit"] });
    const driver = new WebDriver(child, `http://127.0.0.1:${port}`);
    const deadline = Date.now() + 15_000;
    while (Date.now() < deadline) {
      try {
        const status = (await driver.request("GET", "/status")) as { ready?: boolean };
        if (status.ready !== false) return driver;
      } catch {
        // not listening yet
      }
      await sleep(100);
    }
    driver.stop();
    throw new WebDriverError("WebKitWebDriver did not start");
  }

  async request(method: string, path: string, body?: unknown, timeoutMs = requestTimeoutMs): Promise<unknown> {
    const response = await fetch(this.url + path, {
      method,
      headers: body === undefined ? undefined : { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(timeoutMs),
    });
    const reply = (await response.json()) as { value?: unknown };
    if (!response.ok) {
      throw new WebDriverError(`${method} ${path}: ${response.status} ${JSON.stringify(reply.value)}`);
    }
    return reply.value;
  }

  /** Starts the program as the browser of a new session (`binary` gets no arguments of ours). */
  async newSession(binary: string): Promise<Session> {
    const value = (await this.request("POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: [] } } },
    })) as { sessionId: string };
    return new Session(this, value.sessionId);
  }

  stop(): void {
    if (this.process.exitCode === null) this.process.kill("SIGTERM");
  }
}

export class Session {
  constructor(
    private readonly driver: WebDriver,
    readonly id: string,
  ) {}

  private call(method: string, path: string, body?: unknown, timeoutMs?: number): Promise<unknown> {
    return this.driver.request(method, `/session/${this.id}${path}`, body, timeoutMs);
  }

  async navigate(url: string): Promise<void> {
    await this.call("POST", "/url", { url });
  }

  currentUrl(): Promise<string> {
    return this.call("GET", "/url") as Promise<string>;
  }

  /** The handle of the window the session drives, and of every window it can reach. */
  windowHandle(): Promise<string> {
    return this.call("GET", "/window") as Promise<string>;
  }

  windowHandles(): Promise<string[]> {
    return this.call("GET", "/window/handles") as Promise<string[]>;
  }

  /** Makes the session drive another window: scripts run in its page from then on. */
  async switchToWindow(handle: string): Promise<void> {
    await this.call("POST", "/window", { handle });
  }

  /** Runs a function body in the page; `arguments` holds `args`. */
  execute<T>(body: string, ...args: unknown[]): Promise<T> {
    return this.call("POST", "/execute/sync", { script: body, args }) as Promise<T>;
  }

  /** Runs an async function body in the page; it ends by calling arguments[arguments.length - 1](value). */
  executeAsync<T>(body: string, ...args: unknown[]): Promise<T> {
    return this.call("POST", "/execute/async", { script: body, args }) as Promise<T>;
  }

  /** Loads the page again; returns once the new page answers. Until the reload takes it away, the
   *  old page still answers, and may even show what the new one is waited for to show. */
  async reload(timeoutMs = 60_000): Promise<void> {
    const before = await this.execute<number>(`setTimeout(() => location.reload(), 0); return performance.timeOrigin;`);
    await this.waitFor(`return performance.timeOrigin !== arguments[0];`, timeoutMs, before);
  }

  /** Polls `body` (a sync function body) until it returns a truthy value. */
  async waitFor<T>(body: string, timeoutMs = 30_000, ...args: unknown[]): Promise<T> {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.execute<T>(body, ...args);
      if (value) return value;
      if (Date.now() > deadline) throw new WebDriverError(`timed out waiting for: ${body}`);
      await sleep(100);
    }
  }

  // ---- Elements, found by CSS selector, or by XPath when the selector starts with "//".

  /** The element's reference; waits (up to `timeoutMs`) until it exists. */
  async element(selector: string, timeoutMs = 30_000): Promise<ElementRef> {
    const using = selector.startsWith("//") ? "xpath" : "css selector";
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      try {
        return (await this.call("POST", "/element", { using, value: selector })) as ElementRef;
      } catch (error) {
        if (Date.now() > deadline) throw error;
        await sleep(100);
      }
    }
  }

  /**
   * Clicks the element as a user would (the driver's own pointer). An element the page
   * replaced between finding and clicking (a re-render) is found again, and one still covered
   * (a panel sliding in, a popover closing) is clicked once uncovered, as a user would aim again.
   */
  async click(selector: string, timeoutMs = 30_000): Promise<void> {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const ref = await this.element(selector, timeoutMs);
      try {
        await this.call("POST", `/element/${elementId(ref)}/click`, {});
        return;
      } catch (error) {
        const retry = /stale element reference|element click intercepted/.test(String(error));
        if (!retry || Date.now() > deadline) throw error;
        await sleep(100);
      }
    }
  }

  /** Empties a text field and types into it. */
  async type(selector: string, text: string): Promise<void> {
    for (let attempt = 0; ; attempt++) {
      const ref = await this.element(selector);
      await this.call("POST", `/element/${elementId(ref)}/clear`, {});
      await this.call("POST", `/element/${elementId(ref)}/value`, { text });
      // A controlled field that re-renders between the clear and the keys (a busy page) puts
      // its old value back, before the keys or over them: clear and type again, as a user
      // would. A field that shows what was typed in a form of its own ("1.6 m") is left so.
      const now = await this.execute<unknown>(`return arguments[0].value;`, ref);
      if (typeof now !== "string" || now === text || attempt >= 2) return;
      const typedOver = now.endsWith(text) || !now.includes(text);
      if (!typedOver) return;
    }
  }

  /** Types into the element as it stands (no clearing first); "\uE009" holds Control to the end of the call. */
  async keys(selector: string, text: string): Promise<void> {
    const ref = await this.element(selector);
    await this.call("POST", `/element/${elementId(ref)}/value`, { text });
  }

  /** Moves the pointer to an offset from the element's centre. */
  async hover(selector: string, x = 0, y = 0): Promise<void> {
    const ref = await this.element(selector);
    await this.call("POST", "/actions", {
      actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions: [{ type: "pointerMove", origin: ref, x, y, duration: 0 }] }],
    });
  }

  /** Clicks at an offset from the element's centre (a spot on the stage's canvas). */
  async clickAt(selector: string, x = 0, y = 0): Promise<void> {
    const ref = await this.element(selector);
    await this.call("POST", "/actions", {
      actions: [
        {
          type: "pointer",
          id: "mouse",
          parameters: { pointerType: "mouse" },
          actions: [
            { type: "pointerMove", origin: ref, x, y, duration: 0 },
            { type: "pointerDown", button: 0 },
            { type: "pointerUp", button: 0 },
          ],
        },
      ],
    });
  }

  /**
   * Presses the primary button at a page point, moves through `path` (each leg in `steps`
   * moves, as a hand drags) and releases it at the last point.
   */
  async drag(from: { x: number; y: number }, path: { x: number; y: number }[], steps = 6): Promise<void> {
    const at = (p: { x: number; y: number }) => ({ type: "pointerMove", origin: "viewport", x: Math.round(p.x), y: Math.round(p.y), duration: 0 });
    const moves: unknown[] = [];
    let last = from;
    for (const point of path) {
      for (let i = 1; i <= steps; i++) {
        moves.push(at({ x: last.x + ((point.x - last.x) * i) / steps, y: last.y + ((point.y - last.y) * i) / steps }), { type: "pause", duration: 30 });
      }
      last = point;
    }
    await this.call("POST", "/actions", {
      actions: [
        {
          type: "pointer",
          id: "mouse",
          parameters: { pointerType: "mouse" },
          actions: [at(from), { type: "pause", duration: 50 }, { type: "pointerDown", button: 0 }, { type: "pause", duration: 50 }, ...moves, { type: "pointerUp", button: 0 }],
        },
      ],
    });
  }

  /** Presses and releases one key where the focus is ("\uE00C" is Escape). */
  async press(key: string): Promise<void> {
    await this.call("POST", "/actions", {
      actions: [{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: key }, { type: "keyUp", value: key }] }],
    });
  }

  /**
   * The window's screenshot as PNG bytes. The driver takes it from the next frame the page
   * presents, and with WebKit's DMA-BUF renderer off a page that paints nothing new presents
   * none: a pixel in a corner changes each animation frame until the shot is taken.
   */
  async screenshot(): Promise<Buffer> {
    await this.execute(
      `const dot = document.createElement("div");
       dot.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none;z-index:2147483647";
       document.documentElement.append(dot);
       let n = 0;
       const tick = () => {
         dot.style.background = n % 2 ? "rgba(0,0,0,0.01)" : "rgba(0,0,0,0.02)";
         if (++n < 600 && dot.isConnected) requestAnimationFrame(tick);
         else dot.remove();
       };
       window.__lumvikShotDot = dot;
       requestAnimationFrame(tick);`,
    );
    try {
      return Buffer.from((await this.call("GET", "/screenshot")) as string, "base64");
    } finally {
      await this.execute(`window.__lumvikShotDot?.remove();`).catch(() => undefined);
    }
  }

  async delete(): Promise<void> {
    await this.call("DELETE", "", undefined, 15_000).catch(() => undefined);
  }
}
