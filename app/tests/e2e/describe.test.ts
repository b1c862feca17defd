import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { makeTestCertificates, startHttpsStandIn, testServices, useProgram, waitForJsonFile, type HttpsStandIn } from "./support";

// Describe in the real program against a loopback stand-in of the assistant service: a
// sentence becomes a trial on the stage, "Apply" keeps it as one undo step in show.json,
// a used-up quota says when more plans come, and the event typed in the New Show sheet is
// planned as soon as the new show opens (two moving heads on totems beside the booth).
const services = testServices();
const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));
const SENTENCE = "8 uplights along the back wall";
const button = (text: string) => `//div[contains(@class,'describe-box')]//button[starts-with(normalize-space(.),'${text}')]`;

describe.skipIf(!services)("Describe in the program", () => {
  const program = useProgram();
  let standIn: HttpsStandIn;
  let answer: { status: number; body: unknown } = { status: 200, body: {} };

  beforeAll(async () => {
    const certificates = makeTestCertificates(dirname(services!.caFile));
    standIn = await startHttpsStandIn(certificates, Number(new URL(services!.assistantUrl).port));
    const assistant = new URL(services!.assistantUrl).pathname.replace(/\/+$/, "");
    standIn.route("POST", `${assistant}/v1/describe`, () => ({
      status: answer.status,
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(answer.body),
    }));
  });
  afterAll(async () => standIn?.close());

  const fixturesDrawn = (n: number) =>
    program.session.waitFor(`return document.querySelector(".editor-stage")?.dataset.fixtures === arguments[0];`, 15_000, String(n));
  const describeSentence = async (sentence: string) => {
    const { session } = program;
    await session.waitFor(`return !!document.querySelector("[data-coach=describe]");`, 30_000);
    if (!(await session.execute<boolean>(`return !!document.querySelector(".describe-box");`))) await session.click("[data-coach=describe]");
    await session.type(".describe-box input", sentence);
    await session.click(button("Make a plan"));
  };
  const failing = async (e: unknown) => {
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, "e2e-describe-failure.png"), await program.session.screenshot());
    return Promise.reject(e);
  };

  it("tries 8 uplights on the stage, applies them as one undo step and keeps them in show.json", async () => {
    const { session } = program;
    answer = {
      status: 200,
      body: { plan: { summary: "Uplights on the back wall", steps: [{ op: "add_lights", fixture: "generic/uplight-rgbwa-uv", count: 8, layout: { shape: "row", anchor: "back-wall" } }] } },
    };
    await describeSentence(SENTENCE).catch(failing);
    await session.waitFor(`return !!document.querySelector(".describe-plan");`, 30_000).catch(failing);
    await fixturesDrawn(8).catch(failing);
    const line = await session.execute<string>(`return document.querySelector(".describe-line")?.textContent ?? "";`);
    expect(line).toMatch(/^8 × Generic .*along the back wall.*U1 1–/);
    const sent = JSON.parse(standIn.requests.filter((r) => r.path.endsWith("/v1/describe")).at(-1)!.body.toString("utf8"));
    expect(sent.request).toMatchObject({ sentence: SENTENCE, show: { space: "generic-stage" } });
    expect(sent.request.catalog.fixtures.some((f: { id: string; usual?: boolean }) => f.id === "generic/uplight-rgbwa-uv" && f.usual)).toBe(true);

    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, "e2e-describe-trial.png"), await session.screenshot());
    await session.click(button("Apply"));
    await session.waitFor(`return !document.querySelector(".describe-box");`, 10_000).catch(failing);
    const showFile = join(program.home, "data", "app.lumvik", "shows", "my-venue", "show.json");
    const saved = await waitForJsonFile(showFile, (show) => show.fixtures?.length === 8, 15_000);
    expect(saved.fixtures.every((f: { position: number[] }) => f.position[2] === -3.75)).toBe(true);

    await session.click(`button[aria-label="Undo"]`);
    await fixturesDrawn(0).catch(failing);
    await waitForJsonFile(showFile, (show) => (show.fixtures?.length ?? 0) === 0, 15_000);
  });

  it("says when the Describe limit is reached and when more plans come", async () => {
    const { session } = program;
    answer = { status: 429, body: { code: "quota", message: "You used this month's plans.", resets: "2027-01-05" } };
    await describeSentence("haze to 60%").catch(failing);
    const shown = await session
      .waitFor<string>(`return document.querySelector(".describe-error")?.textContent || false;`, 30_000)
      .catch(failing);
    expect(shown).toBe("Describe limit reachedMore on 5 Jan 2027.");
  });

  it("plans the event typed in the New Show sheet once the show opens, and puts two moving heads on totems", async () => {
    const { session } = program;
    const event = "2 moving heads on totems either side of the booth";
    answer = {
      status: 200,
      body: { plan: { summary: "Heads on totems", steps: [{ op: "add_lights", fixture: "generic/spot", count: 2, mount: "totems", layout: { shape: "pair", anchor: "booth", side: "beside" } }] } },
    };
    const asked = standIn.requests.filter((r) => r.path.endsWith("/v1/describe")).length;
    // The box the test before left with its error: Escape drops the error, then closes the box.
    // The box hears keys only with the focus inside it, which "Make a plan" took and lost when
    // it turned busy: click into the field first, as a user would. Each press waits for the
    // change it makes: a second press before the page has drawn the first one's is lost.
    if (await session.execute<boolean>(`return !!document.querySelector(".describe-box");`)) await session.click(".describe-box input");
    if (await session.execute<boolean>(`return !!document.querySelector(".describe-error");`)) {
      await session.press("\uE00C");
      await session.waitFor(`return !document.querySelector(".describe-error");`).catch(failing);
    }
    if (await session.execute<boolean>(`return !!document.querySelector(".describe-box");`)) await session.press("\uE00C");
    await session.waitFor(`return !document.querySelector(".describe-box");`).catch(failing);
    await session.click(".show-button").catch(failing);
    await session.click("//button[normalize-space(.)='New Show…']").catch(failing);
    await session.type("#show-name", "Wedding");
    await session.type("#show-event", event);
    await session.click("//form[contains(@class,'show-sheet')]//button[normalize-space(.)='Create']").catch(failing);
    await session.waitFor(`return document.querySelector(".show-button .show-name")?.textContent === "Wedding";`, 15_000).catch(failing);

    // The new show opens with Describe planning its event: no more typing.
    await session.waitFor(`return !!document.querySelector(".describe-plan");`, 30_000).catch(failing);
    const requests = standIn.requests.filter((r) => r.path.endsWith("/v1/describe"));
    expect(requests).toHaveLength(asked + 1);
    const sent = JSON.parse(requests.at(-1)!.body.toString("utf8"));
    expect(sent.request.sentence).toBe(event);
    // The built-in spot may stand on totems, and the catalogue the service is given says so.
    expect(sent.request.catalog.fixtures.find((f: { id: string }) => f.id === "generic/spot").canAlsoGo).toEqual(expect.arrayContaining(["totems"]));
    const line = await session.execute<string>(`return document.querySelector(".describe-line")?.textContent ?? "";`);
    expect(line).toMatch(/on totems beside the booth/);
    expect(await session.execute(`return document.querySelectorAll(".describe-line.problem").length;`)).toBe(0);
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, "e2e-describe-new-show.png"), await session.screenshot());

    await session.click(button("Apply"));
    await session.waitFor(`return !document.querySelector(".describe-box");`, 10_000).catch(failing);
    const index = await waitForJsonFile(join(program.home, "data", "app.lumvik", "shows", "index.json"), (i) => i.shows?.some((s: { name: string }) => s.name === "Wedding"));
    const id = index.shows.find((s: { name: string }) => s.name === "Wedding").id;
    type Saved = { fixtures: { fixtureId: string; attach?: { to: string; mount: string } }[]; objects: { id: string; kind: string }[] };
    const saved = (await waitForJsonFile(join(program.home, "data", "app.lumvik", "shows", id, "show.json"), (show) => show.fixtures?.length === 2, 15_000)) as Saved;
    const totems = saved.objects.filter((o) => o.kind === "totem").map((o) => o.id);
    expect(totems).toHaveLength(2);
    expect(saved.fixtures.map((f) => [f.fixtureId, f.attach?.mount, totems.includes(f.attach?.to ?? "")])).toEqual([
      ["generic/spot", "top", true],
      ["generic/spot", "top", true],
    ]);
  });
});
