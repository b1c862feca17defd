import { describe, expect, it } from "vitest";
import { otherShortcut, platformFromUserAgent } from "./platform";
import { listenWhileOpen } from "./listening";

describe("platform from the user agent", () => {
  it.each<[string, string, string]>([
    ["Safari on a Mac", "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15", "mac"],
    ["an old Mac agent", "Mozilla/5.0 (Mac OS X) Foo", "mac"],
    ["Windows", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/120", "windows"],
    ["WebKitGTK on Linux", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15", "other"],
    ["headless Chromium", "Mozilla/5.0 (X11; Linux x86_64) HeadlessChrome/120.0", "other"],
  ])("%s", (_, agent, platform) => {
    expect(platformFromUserAgent(agent)).toBe(platform);
  });
});

describe("shortcut texts off the Mac", () => {
  it.each([
    ["⌘Z", "Ctrl+Z"],
    ["⇧⌘Z", "Ctrl+Shift+Z"],
    ["⌥⌘I", "Ctrl+Alt+I"],
    ["⌫", "Backspace"],
    ["⌘,", "Ctrl+,"],
  ])("%s reads %s", (mac, other) => {
    expect(otherShortcut(mac)).toBe(other);
  });
});

describe("listening from something that closes", () => {
  it("stops a listener whose promise resolves after closing and drops late payloads", async () => {
    let stopped = 0;
    let deliver: (n: number) => void = () => {};
    let resolveListen: (stop: () => void) => void = () => {};
    const seen: number[] = [];
    const close = listenWhileOpen<number>(
      (callback) => {
        deliver = callback;
        return new Promise((resolve) => (resolveListen = resolve));
      },
      (n) => seen.push(n),
    );
    deliver(1);
    close();
    deliver(2);
    resolveListen(() => stopped++);
    await Promise.resolve();
    expect(seen).toEqual([1]);
    expect(stopped).toBe(1);
  });
});
