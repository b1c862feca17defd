import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";

import { invoke, makeTestCertificates, startHttpsStandIn, testServices, useProgram, type HttpsStandIn } from "./support";
import { makeZip } from "../support/testFiles";

// GDTF Share and Read a manual in the real program, against a stand-in of the proxy and of
// the assistant service that speaks verified HTTPS on loopback (the test build trusts the
// authority made here).
const services = testServices();

const listAnswer = {
  format: 1,
  fixtures: [
    { rid: 7, uuid: "U-7", manufacturer: "Acme", fixture: "Spot 7", revision: "v1", uploader: "Manuf.", creator: "Acme",
      lastModified: 1700000000, filesize: 900, modes: [["Standard", 12]], name: null },
  ],
};
const description = `<?xml version="1.0" encoding="UTF-8"?><GDTF DataVersion="1.2"><FixtureType Name="Spot 7" Manufacturer="Acme" FixtureTypeID="7A7A7A7A-0000-0000-0000-000000000007"/></GDTF>`;

describe.skipIf(!services)("GDTF Share and Read a manual in the program", () => {
  const program = useProgram();
  let standIn: HttpsStandIn;
  let manualAnswer: { status: number; body: unknown } = { status: 200, body: {} };

  beforeAll(async () => {
    const certificates = makeTestCertificates(dirname(services!.caFile));
    expect(certificates.caFile).toBe(services!.caFile);
    standIn = await startHttpsStandIn(certificates, Number(new URL(services!.gdtfShareUrl).port));
    const share = new URL(services!.gdtfShareUrl).pathname.replace(/\/+$/, "");
    const assistant = new URL(services!.assistantUrl).pathname.replace(/\/+$/, "");
    standIn.route("GET", `${share}/v1/list`, (request) =>
      request.headers["if-none-match"] === '"list-1"'
        ? { status: 304 }
        : { status: 200, headers: { ETag: '"list-1"', "Content-Type": "application/json" }, body: JSON.stringify(listAnswer) },
    );
    standIn.route("GET", `${share}/v1/files/7`, () => ({
      status: 200,
      headers: { "Content-Type": "application/octet-stream" },
      body: makeZip({ "description.xml": description, "thumbnail.png": Buffer.from([0x89, 0x50]) }),
    }));
    standIn.route("POST", `${assistant}/v1/manual`, () => ({
      status: manualAnswer.status,
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(manualAnswer.body),
    }));
  });
  afterAll(async () => standIn?.close());

  it("keeps the list in gdtf-share/list.json and refreshes it with its entity tag", async () => {
    const first = await invoke(program.session, "gdtf_share_list", { refresh: false });
    expect(first.err).toBeUndefined();
    const list = first.ok as { fetchedAt: number; fixtures: Array<Record<string, unknown>> };
    const { name: _null, ...row } = listAnswer.fixtures[0]!;
    expect(list.fixtures).toEqual([row]); // a null name is left out
    const file = join(program.home, "data", "app.lumvik", "gdtf-share", "list.json");
    expect(existsSync(file)).toBe(true);
    expect(JSON.parse(readFileSync(file, "utf8"))).toMatchObject({ format: 2, etag: '"list-1"', fetchedAt: list.fetchedAt });

    const refreshed = await invoke(program.session, "gdtf_share_list", { refresh: true });
    expect((refreshed.ok as { fixtures: unknown[] }).fixtures).toEqual(list.fixtures);
    const listRequests = standIn.requests.filter((r) => r.path.endsWith("/v1/list"));
    expect(listRequests).toHaveLength(2);
    expect(listRequests[1]!.headers["if-none-match"]).toBe('"list-1"');
    expect(listRequests[0]!.headers["user-agent"]).toBe("lumvik/0.35.0");
    expect(await invoke(program.session, "gdtf_share_status")).toEqual({
      ok: { listFetchedAt: (refreshed.ok as { fetchedAt: number }).fetchedAt },
    });
  });

  it("downloads a GDTF file and answers with its description", async () => {
    expect(await invoke(program.session, "gdtf_share_download", { rid: 7 })).toEqual({ ok: description });
    const missing = await invoke(program.session, "gdtf_share_download", { rid: 8 });
    expect(missing.err).toEqual({ code: "server", message: "lumvik's GDTF Share server gave an answer lumvik can't use (HTTP 404)." });
  });

  it("relays read_manual with the program's version and the request unchanged", async () => {
    const request = { text: "1 Dimmer 0-255\n2 Red 0-255", images: [{ mediaType: "image/jpeg", data: "/9j/AA==" }], language: "de", hint: { channels: 2 } };
    manualAnswer = { status: 200, body: { manufacturer: "Acme", fixture: null, cannot: "No table." } };
    expect(await invoke(program.session, "read_manual", { request })).toEqual({ ok: manualAnswer.body });
    const sent = standIn.requests.filter((r) => r.path.endsWith("/v1/manual")).at(-1)!;
    expect(JSON.parse(sent.body.toString("utf8"))).toEqual({ appVersion: "0.35.0", request });

    manualAnswer = { status: 200, body: { cannot: "no fixture key" } };
    const noFixture = await invoke(program.session, "read_manual", { request });
    expect((noFixture.err as { code: string }).code).toBe("server");

    manualAnswer = { status: 429, body: { code: "quota", message: "You used this month's reads.", resets: "2025-07-01" } };
    expect(await invoke(program.session, "read_manual", { request })).toEqual({
      err: { code: "quota", message: "You used this month's reads.", resets: "2025-07-01" },
    });
  });

  it("serves pdf.js's worker from its own pages, and WebKitGTK starts it under the page's policy", async () => {
    const outcome = await program.session.executeAsync<string>(
      `const done = arguments[arguments.length - 1];
       const worker = new Worker("pdfjs-dist/build/pdf.worker.min.mjs", { type: "module" });
       worker.onerror = (event) => done("error: " + (event.message || "the worker did not load"));
       worker.onmessage = (message) => done("said " + (message.data && message.data.action));
       setTimeout(() => done("silent"), 10000);`,
    );
    expect(outcome).toBe("said ready");
  });
});
