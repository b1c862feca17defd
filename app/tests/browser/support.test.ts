import { describe, expect, it } from "vitest";
import { readdirSync, readFileSync } from "node:fs";
import { installShellDouble } from "./support";
import { playwrightDisabledFeatures } from "./support/chromium";
import { useChromium } from "./support/useChromium";

// The support itself: the static server serves the built pages to Chromium, and the shell
// double answers, records and delivers events and channel bytes inside a real page.
describe("browser test support", () => {
  const chromium = useChromium();

  it("serves the pages only from loopback and refuses paths outside dist", async () => {
    expect(chromium.server.url).toMatch(/^http:\/\/127\.0\.0\.1:\d+\/$/);
    const page = await chromium.browser.newPage();
    const response = await page.goto(chromium.server.url + "index.html");
    expect(response?.status()).toBe(200);
    const outside = await page.evaluate(async (url) => (await fetch(url + "..%2Fpackage.json")).status, chromium.server.url);
    expect([403, 404]).toContain(outside);
    await page.close();
  });

  it("stands in for the shell: scripted replies, recorded calls, events and channels", async () => {
    const page = await chromium.browser.newPage();
    const double = await installShellDouble(page, {
      replies: { get_status: { value: { showsRev: 3 } }, load_show: { error: { kind: "io", message: "gone" } } },
    });
    await page.goto(chromium.server.url + "settings.html");
    const outcome = await page.evaluate(async () => {
      const shell = (window as unknown as { __lumvik: {
        invoke(c: string, a?: object): Promise<unknown>;
        listen(e: string, f: (p: unknown) => void): () => void;
        openChannel(f: (b: Uint8Array) => void): string;
      } }).__lumvik;
      const status = await shell.invoke("get_status", {});
      const failure = await shell.invoke("load_show", { id: "a" }).catch((e: unknown) => e);
      const unknown = await shell.invoke("no_such", {}).catch((e: unknown) => e);
      const seen: unknown[] = [];
      shell.listen("lumvik://status", (p) => seen.push(p));
      const bytes: number[][] = [];
      const channel = shell.openChannel((b) => bytes.push([...b]));
      await shell.invoke("subscribe_dmx", { onFrames: channel }).catch(() => {});
      (window as unknown as { seen: unknown[]; bytes: number[][] }).seen = seen;
      (window as unknown as { seen: unknown[]; bytes: number[][] }).bytes = bytes;
      return { status, failure, unknown, channel };
    });
    expect(outcome.status).toEqual({ showsRev: 3 });
    expect(outcome.failure).toEqual({ kind: "io", message: "gone" });
    expect(outcome.unknown).toBe("Command no_such not found");
    // The reference the page passes on, in the shell's own form.
    expect(outcome.channel).toMatch(/^__CHANNEL__:\d+$/);
    expect(await double.callsOf("subscribe_dmx")).toEqual([{ onFrames: outcome.channel }]);
    await double.emit("lumvik://status", { showsRev: 4 });
    const [channel] = await double.channelsOf("subscribe_dmx");
    await double.sendChannel(channel, new Uint8Array([1, 0, 2, 0, 255, 7]));
    expect(await page.evaluate(() => (window as unknown as { seen: unknown[] }).seen)).toEqual([{ showsRev: 4 }]);
    expect(await page.evaluate(() => (window as unknown as { bytes: number[][] }).bytes)).toEqual([[1, 0, 2, 0, 255, 7]]);
    const ours = new Set(["get_status", "load_show", "no_such", "subscribe_dmx"]);
    // The settings window asks for the status itself as well: each command counts once.
    expect([...new Set((await double.calls()).map((call) => call.cmd).filter((cmd) => ours.has(cmd)))]).toEqual([...ours]);
    expect(await double.callsOf("load_show")).toEqual([{ id: "a" }]);
    await page.close();
  });

  it("launches Chromium compositing in software, with every feature Playwright turns off still off and no address-bar pages", async () => {
    // The browser is this process's child; its command line as Chromium reads it.
    // A process of the machine's may end between the listing and the read: it is no child of ours.
    const read = (path: string) => {
      try {
        return readFileSync(path, "utf8");
      } catch {
        return "";
      }
    };
    const children = readdirSync("/proc").filter((pid) => /^\d+$/.test(pid) && read(`/proc/${pid}/stat`).split(") ")[1]?.split(" ")[1] === String(process.pid));
    const commandLine = children.map((pid) => read(`/proc/${pid}/cmdline`).split("\0")).find((args) => args[0]?.endsWith("chromium"))!;
    const featureLists = commandLine.filter((arg) => arg.startsWith("--disable-features=")).map((arg) => arg.slice("--disable-features=".length).split(","));
    // Chromium reads the last of a switch given twice.
    const off = featureLists.at(-1)!;
    expect(featureLists.flat().filter((feature) => !off.includes(feature))).toEqual([]);
    expect(off).toEqual(expect.arrayContaining(playwrightDisabledFeatures));
    expect(commandLine).toContain("--disable-gpu-compositing");
    const cdp = await chromium.browser.newBrowserCDPSession();
    const page = await chromium.browser.newPage();
    await page.goto(chromium.server.url + "index.html");
    const { targetInfos } = (await cdp.send("Target.getTargets")) as { targetInfos: { type: string; url: string }[] };
    expect(targetInfos.filter((target) => target.type !== "page").map((target) => target.url)).toEqual([]);
    await page.close();
    await cdp.detach();
  });
});
