import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import {
  installShellDouble,
  screenshot,
  statusFixture,
  type DoubleReply,
} from "./support";
import { testPagesDir, useChromium } from "./support/useChromium";

// The crash boundary around a root component that throws, on the editor's real start-up
// (a test-only page built beside the product pages).

const chromium = useChromium(testPagesDir);

async function crash(replies: Record<string, DoubleReply>, locale = "en-US", title = "lumvik hit a problem") {
  const context = await chromium.browser.newContext({ locale, viewport: { width: 1000, height: 640 } });
  const page = await context.newPage();
  const double = await installShellDouble(page, { replies: { report_ui_error: { value: true }, ...replies } });
  await page.goto(chromium.server.url + "tests/browser/pages/throwing.html");
  await page.click("text=Break");
  const dialog = page.getByRole("alertdialog", { name: title });
  await dialog.waitFor();
  return { page, double, dialog, close: () => context.close() };
}

const buttons = (page: Page) => page.locator("[role=alertdialog] button").allTextContents();

describe("a component that throws", () => {
  it("shows the crash dialog and, with consent, reports the crash once by itself", async () => {
    const { page, double, dialog, close } = await crash({
      get_status: { value: statusFixture({ crashReportsConsent: true }) },
      send_ui_crash: { value: null },
    });
    await dialog.getByText("A crash report was sent.").waitFor();
    expect(await dialog.textContent()).toContain("Your show is saved as of your last change. Reload to continue.");
    expect(await buttons(page)).toEqual(["Reload"]);
    const crashes = await double.callsOf("send_ui_crash");
    expect(crashes).toHaveLength(1);
    expect(crashes[0].message).toBe("The stage fell over");
    expect(crashes[0].stack).toContain("The stage fell over");
    // Names are minified in the build; the chain of components is still there.
    expect(String(crashes[0].componentStack).split("\n").filter((line) => line.trim().startsWith("at ")).length).toBeGreaterThan(1);
    await page.waitForTimeout(300);
    expect(await double.callsOf("send_ui_crash")).toHaveLength(1);
    expect(await double.callsOf("report_ui_error")).toEqual([]);
    await screenshot(page, "crash-dialog-sent");
    await close();
  });

  it("offers Send Report without consent, and says when sending failed", async () => {
    const { page, double, dialog, close } = await crash({
      get_status: { value: statusFixture({ crashReportsConsent: false }) },
      send_ui_crash: { error: "offline", delayMs: 1500 },
    });
    await expect.poll(() => buttons(page)).toEqual(["Send Report", "Reload"]);
    expect(await double.callsOf("send_ui_crash")).toEqual([]);
    await dialog.getByRole("button", { name: "Send Report" }).click();
    const states = () =>
      page.$$eval("[role=alertdialog] button", (list) => list.map((b) => [b.textContent, (b as HTMLButtonElement).disabled]));
    await expect.poll(states).toEqual([["Sending…", true], ["Reload", false]]);
    await dialog.getByText("The report could not be sent.").waitFor();
    expect(await buttons(page)).toEqual(["Send Report", "Reload"]);
    expect(await double.callsOf("send_ui_crash")).toHaveLength(1);
    await screenshot(page, "crash-dialog-failed");
    await close();
  });

  it.each<[string, Record<string, DoubleReply>]>([
    ["reports are not enabled", { get_status: { value: statusFixture({ reportsEnabled: false, crashReportsConsent: true }) } }],
    ["the status can't be had", {}],
  ])("offers only Reload when %s", async (_, replies) => {
    const { page, double, close } = await crash(replies);
    await expect.poll(() => double.callsOf("get_status").then((calls) => calls.length)).toBe(1);
    await page.waitForTimeout(200);
    expect(await buttons(page)).toEqual(["Reload"]);
    expect(await double.callsOf("send_ui_crash")).toEqual([]);
    await close();
  });

  it("speaks the page's language and reloads into a working page", async () => {
    const { page, dialog, close } = await crash({ get_status: { value: statusFixture() } }, "de-DE", "Bei lumvik ist ein Problem aufgetreten");
    await expect.poll(() => buttons(page)).toEqual(["Bericht senden", "Neu laden"]);
    await dialog.getByRole("button", { name: "Neu laden" }).click();
    await page.getByText("Break").waitFor();
    expect(await page.getByRole("alertdialog").count()).toBe(0);
    await close();
  });
});
