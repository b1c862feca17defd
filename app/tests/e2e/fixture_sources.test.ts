import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import {
  gdtfDescription,
  makeTestCertificates,
  openAddFixtures,
  setField,
  startHttpsStandIn,
  testServices,
  useProgram,
  type HttpsStandIn,
  type ProgramInTest,
} from "./support";
import { makePdf, makeZip, tablePage } from "../support/testFiles";

// Where a new fixture can start in the real program, against a loopback stand-in of GDTF Share
// and of the assistant service: "Find it" with a GDTF Share download, and "Import from Manual…"
// with a PDF that pdf.js reads in the program's own web view.

const services = testServices();
const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));
const button = (text: string) => `//button[normalize-space(.)='${text}']`;
const inNewFixture = (text: string) => `//*[contains(@class,'new-fixture')]${button(text)}`;

const shareList = {
  format: 1,
  fixtures: [
    { rid: 9, uuid: "6D1A0000-0000-0000-0000-00000000B009", manufacturer: "Acme", fixture: "Wash 9", revision: "v2", uploader: "Manuf.", creator: "Acme",
      lastModified: 1700000000, filesize: 900, modes: [["Basic", 3], ["Dimmer", 1]], name: null },
  ],
};

// A manual's DMX table, as the assistant reads it: a help-wanted note on the red channel.
const manualAnswer = {
  manufacturer: "Acme",
  fixture: {
    name: "Par 7",
    categories: ["Color Changer"],
    availableChannels: {
      Dimmer: { capability: { type: "Intensity" } },
      Red: { capability: { type: "ColorIntensity", color: "Red", helpWanted: "Red or amber?" } },
      Green: { capability: { type: "ColorIntensity", color: "Green" } },
      Blue: { capability: { type: "ColorIntensity", color: "Blue" } },
    },
    modes: [{ name: "4ch", channels: ["Dimmer", "Red", "Green", "Blue"] }],
  },
};

const manualPdf = () =>
  makePdf([
    [{ x: 60, y: 780, text: "Read all of the safety notes before you connect the fixture to the mains." }],
    [
      { x: 60, y: 790, text: "DMX channel table", size: 14 },
      ...tablePage([
        ["Channel", "Function", "Value"],
        ["1", "Dimmer", "0-255"],
        ["2", "Red", "0-255"],
        ["3", "Green", "0-255"],
        ["4", "Blue", "0-255"],
      ]),
    ],
  ]);

const matchNames = (program: ProgramInTest) =>
  program.session.execute<string[]>(`return [...document.querySelectorAll(".new-fixture .matches .match-name")].map((e) => e.textContent.trim());`);

describe.skipIf(!services)("starting a new fixture from GDTF Share and from a manual in the real program", () => {
  let standIn: HttpsStandIn;
  beforeAll(async () => {
    standIn = await startHttpsStandIn(makeTestCertificates(dirname(services!.caFile)), Number(new URL(services!.gdtfShareUrl).port));
    const share = new URL(services!.gdtfShareUrl).pathname.replace(/\/+$/, "");
    const assistant = new URL(services!.assistantUrl).pathname.replace(/\/+$/, "");
    standIn.route("GET", `${share}/v1/list`, () => ({ status: 200, headers: { ETag: '"b9"', "Content-Type": "application/json" }, body: JSON.stringify(shareList) }));
    standIn.route("GET", `${share}/v1/files/9`, () => ({
      status: 200,
      headers: { "Content-Type": "application/octet-stream" },
      body: makeZip({ "description.xml": gdtfDescription("Wash 9", shareList.fixtures[0]!.uuid) }),
    }));
    standIn.route("POST", `${assistant}/v1/manual`, () => ({ status: 200, headers: { "Content-Type": "application/json" }, body: JSON.stringify(manualAnswer) }));
  });
  const program = useProgram();
  afterAll(async () => standIn?.close());

  const onFailure = async (name: string, error: unknown) => {
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, `e2e-fixture-sources-${name}.png`), await program.session.screenshot());
    throw error;
  };

  it("puts a GDTF Share match downloaded in \"Find it\" at the top of the list", async () => {
    const { session } = program;
    try {
      await openAddFixtures(session);
      await session.click(button("Create a Fixture"));
      await session.click(inNewFixture("Find it"));
      await setField(program.session, "//*[contains(@class,'new-fixture')]//label[span[normalize-space(.)='Search the library']]/input", "Wash");
      const download = "//button[@aria-label='Download Wash 9']";
      await session.element(download, 20_000);
      const before = await matchNames(program);
      expect(before.length).toBeGreaterThan(0);
      expect(before[0]).not.toMatch(/^Acme Wash 9/);

      await session.click(download);
      await session.waitFor(`return document.querySelector(".new-fixture .matches .match-name")?.textContent.trim().startsWith("Acme Wash 9");`, 20_000);
      const after = await matchNames(program);
      expect(after.slice(0, 2)).toEqual([expect.stringMatching(/^Acme Wash 9 · 3 channels \(Basic\)/), expect.stringMatching(/^Acme Wash 9 · 1 channels? \(Dimmer\)/)]);
      expect(after.length).toBeGreaterThan(2);
      // Downloaded once, and no longer offered as a download.
      expect(standIn.requests.filter((r) => r.path.endsWith("/v1/files/9"))).toHaveLength(1);
      expect(await session.execute(`return !!document.querySelector("button[aria-label='Download Wash 9']");`)).toBe(false);
      await session.click(inNewFixture("Back"));
    } catch (error) {
      await onFailure("find", error);
    }
  }, 240_000);

  it("opens the editor with the manual's draft and its help-wanted note on the red channel", async () => {
    const { session } = program;
    try {
      // The kinds of the new-fixture dialog, whatever the test before left open.
      if (await session.execute(`return !!document.querySelector(".new-fixture-channels");`)) await session.click(inNewFixture("Back"));
      if (!(await session.execute(`return !!document.querySelector(".new-fixture-kinds");`))) {
        await openAddFixtures(session);
        await session.click(button("Create a Fixture"));
      }
      const folder = join(program.home, "Downloads");
      mkdirSync(folder, { recursive: true });
      const pdf = join(folder, "Par 7 manual.pdf");
      writeFileSync(pdf, manualPdf());

      await session.click(inNewFixture("Import from Manual…"));
      // Under automation the web view answers a file input's chooser with the files the driver gives it.
      await session.keys(".manual-dialog input[type=file]", pdf);
      await session.waitFor(`return [...document.querySelectorAll(".manual-page figcaption")].map((c) => c.textContent).join() === "PDF page 2";`, 30_000);

      await session.click(`//*[contains(@class,'manual-dialog')]${button("Import")}`);
      await session.waitFor(`return !!document.querySelector(".fixture-editor");`, 30_000);
      const sent = JSON.parse(standIn.requests.filter((r) => r.path.endsWith("/v1/manual")).at(-1)!.body.toString("utf8"));
      expect(sent.request.text).toContain("PDF page 2:\nDMX channel table\nChannel | Function | Value\n1 | Dimmer | 0-255");
      expect(sent.request.images).toHaveLength(1);
      expect(sent.request.images[0].data.startsWith("/9j/")).toBe(true);

      // The draft: the answer's name and channels, the note under the red channel.
      expect(await session.execute(`return document.querySelector("input[data-target='model']")?.value;`)).toBe("Par 7");
      const rows = await session.execute<{ number: string; note: string | null }[]>(
        `return [...document.querySelectorAll(".fixture-editor tr.channel-row")].map((row) => ({
           number: row.querySelector(".row-number").textContent,
           note: row.nextElementSibling?.classList.contains("row-problems") ? row.nextElementSibling.textContent : null,
         }));`,
      );
      expect(rows).toEqual([
        { number: "1", note: null },
        { number: "2", note: "Check: Red or amber?" },
        { number: "3", note: null },
        { number: "4", note: null },
      ]);
      mkdirSync(resultsDir, { recursive: true });
      writeFileSync(join(resultsDir, "e2e-fixture-from-manual.png"), await session.screenshot());
    } catch (error) {
      await onFailure("manual", error);
    }
  }, 240_000);
});
