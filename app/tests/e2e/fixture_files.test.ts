import { existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import {
  clickStageToPlace,
  gdtfDescription,
  makeTestCertificates,
  openAddFixtures,
  startFileChooserPortal,
  startHttpsStandIn,
  testServices,
  useProgram,
  waitForJsonFile,
  type FileChooserPortal,
  type HttpsStandIn,
  type ProgramInTest,
} from "./support";
import { makeZip } from "../support/testFiles";

// Fixture files in the real program: a GDTF file imported through the native chooser and
// read_fixture_file, imported again (nothing saved), exported and imported back unchanged; a
// GDTF Share download added to the show, then deleted from the user's fixtures while the show
// keeps drawing its copy. The choosers are answered by a stand-in portal on the test's bus.

const button = (text: string) => `//button[normalize-space(.)='${text}']`;
const services = testServices();


const noteText = (program: ProgramInTest) => program.session.execute<string | null>(`return document.querySelector(".library-note span")?.textContent ?? null;`);
const waitForNote = (program: ProgramInTest, text: string) =>
  program.session.waitFor(`return document.querySelector(".library-note span")?.textContent === arguments[0];`, 15_000, text).catch(async (error) => {
    throw new Error(`the note never read ${JSON.stringify(text)}: it reads ${JSON.stringify(await noteText(program))}`, { cause: error });
  });

// Every file under a folder with its contents, to see that nothing was saved.
function snapshot(dir: string): Record<string, string> {
  if (!existsSync(dir)) return {};
  const files = readdirSync(dir, { recursive: true, encoding: "utf8" }).filter((name) => statSync(join(dir, name)).isFile());
  return Object.fromEntries(files.map((name) => [name, readFileSync(join(dir, name), "utf8")]));
}

describe("fixture files through the native choosers in the real program", () => {
  let portal: FileChooserPortal;
  beforeAll(async () => {
    portal = await startFileChooserPortal();
  });
  const program = useProgram(undefined, { prepare: () => void (process.env.GTK_USE_PORTAL = "1") });
  afterAll(() => {
    delete process.env.GTK_USE_PORTAL;
    portal?.stop();
  });
  const fixturesDir = () => join(program.home, "data", "app.lumvik", "fixtures");

  it("imports a GDTF file as New with its modes, refuses the same version again, and exports a file that imports back unchanged", async () => {
    const { session } = program;
    const folder = join(program.home, "Downloads");
    mkdirSync(folder, { recursive: true });
    const file = join(folder, "Acme Mega Par.gdtf");
    writeFileSync(file, makeZip({ "description.xml": gdtfDescription("Mega Par", "6D1A0000-0000-0000-0000-00000000A001") }));

    await openAddFixtures(program.session);
    portal.choose(file);
    await session.click(button("Import a Fixture…"));
    await session.waitFor(`return document.querySelector(".fixture-details h3")?.textContent === "Acme Mega Par";`, 15_000);
    expect(portal.asked).toEqual([expect.stringMatching(/^OpenFile /)]);
    expect(await session.execute(`return document.querySelector(".library-source.active")?.textContent;`)).toMatch(/^My Fixtures/);
    expect(await session.execute(`return document.querySelector(".model-row.active .model-row-new")?.textContent;`)).toBe("New");
    const modes = await session.execute<string[]>(
      `const select = document.evaluate("//label[span[normalize-space(.)='DMX mode']]/select", document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
       return [...select.options].map((o) => o.textContent);`,
    );
    expect(modes.join(" | ")).toMatch(/Basic.*Dimmer/);
    const saved = snapshot(fixturesDir());
    expect(Object.keys(saved).length).toBeGreaterThan(0);

    portal.choose(file);
    await session.click(button("Import a Fixture…"));
    await waitForNote(program, "You already have this version of Acme Mega Par.");
    expect(snapshot(fixturesDir())).toEqual(saved);

    const exported = join(folder, "Mega Par for Sam.json");
    portal.choose(exported);
    await session.click(button("Export…"));
    await waitForNote(program, `Saved Acme Mega Par to ${exported}. Send it to another DJ to import.`);
    expect(portal.asked.at(-1)).toMatch(/^SaveFile /);
    expect(existsSync(exported)).toBe(true);

    // The exported file is the same fixture: no new one, no other version (only where it came from may be noted).
    portal.choose(exported);
    await session.click(button("Import a Fixture…"));
    await waitForNote(program, "You already have this version of Acme Mega Par.");
    expect(Object.keys(snapshot(fixturesDir()))).toEqual(Object.keys(saved));
  });

  describe.skipIf(!services)("from GDTF Share", () => {
    let standIn: HttpsStandIn;
    beforeAll(async () => {
      const certificates = makeTestCertificates(dirname(services!.caFile));
      standIn = await startHttpsStandIn(certificates, Number(new URL(services!.gdtfShareUrl).port));
      const share = new URL(services!.gdtfShareUrl).pathname.replace(/\/+$/, "");
      const list = {
        format: 1,
        fixtures: [
          { rid: 9, uuid: "6D1A0000-0000-0000-0000-00000000A009", manufacturer: "Acme", fixture: "Wash 9", revision: "v2", uploader: "Manuf.", creator: "Acme",
            lastModified: 1700000000, filesize: 900, modes: [["Basic", 3], ["Dimmer", 1]], name: null },
        ],
      };
      standIn.route("GET", `${share}/v1/list`, () => ({ status: 200, headers: { ETag: '"l9"', "Content-Type": "application/json" }, body: JSON.stringify(list) }));
      standIn.route("GET", `${share}/v1/files/9`, () => ({
        status: 200,
        headers: { "Content-Type": "application/octet-stream" },
        body: makeZip({ "description.xml": gdtfDescription("Wash 9", "6D1A0000-0000-0000-0000-00000000A009") }),
      }));
    });
    afterAll(async () => standIn?.close());

    it("downloads into My Fixtures, adds it to the show, and the show keeps drawing its copy after the fixture is deleted", async () => {
      const { session } = program;
      await session.click(`//button[contains(@class,'library-source') and normalize-space(.)='GDTF Share']`);
      const row = `//button[@role='option' and .//span[normalize-space(.)='Wash 9']]`;
      await session.click(row);
      await session.click(button("Download"));
      await session.waitFor(`return document.querySelector(".fixture-details h3")?.textContent === "Acme Wash 9";`, 20_000);
      const id = await session.execute<string>(`return document.querySelector(".model-row.active")?.dataset.id;`);

      // Back in GDTF Share, the downloaded version is offered as the user's own.
      await session.click(`//button[contains(@class,'library-source') and normalize-space(.)='GDTF Share']`);
      await session.click(row);
      await session.click(button("Show in My Fixtures"));
      await session.waitFor(`return document.querySelector(".fixture-details h3")?.textContent === "Acme Wash 9";`, 15_000);

      await session.click(button("Add fixture"));
      await clickStageToPlace(session);
      await session.waitFor(`return document.querySelector(".editor-stage")?.dataset.fixtures === "1";`, 15_000);

      await openAddFixtures(program.session);
      await session.click(`//button[contains(@class,'library-source') and starts-with(normalize-space(.),'My Fixtures')]`);
      await session.click(`.model-row[data-id='${id}']`);
      await session.click(button("Delete…"));
      await session.click(`//div[@role='alertdialog']${button("Delete")}`);
      await session.waitFor(`return !document.querySelector(".model-row[data-id='${id}']");`, 15_000);
      await session.press("\uE00C");
      await session.waitFor(`return !document.querySelector(".add-fixtures");`);

      const showFile = join(program.home, "data", "app.lumvik", "shows", "my-venue", "show.json");
      await waitForJsonFile(showFile, (show) => show.fixtures?.length === 1 && (show.customFixtures ?? []).some((d: { id: string }) => d.id === id));
      // Gone from the user's fixtures (a deleted fixture waits in the trash).
      const kept = Object.entries(snapshot(fixturesDir())).filter(([name]) => !name.startsWith(".trash"));
      expect(kept.some(([, body]) => body.includes("Wash 9"))).toBe(false);
      expect(await session.execute(`return document.querySelector(".editor-stage")?.dataset.fixtures;`)).toBe("1");
      expect(await session.execute(`return !!document.querySelector(".lights-group[data-group='unknown']");`)).toBe(false);
    });
  });
});
