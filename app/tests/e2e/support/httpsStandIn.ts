import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import type { ServerResponse } from "node:http";
import { createServer, type Server } from "node:https";
import type { AddressInfo } from "node:net";
import { join } from "node:path";

// A stand-in for the program's outside services (the GDTF Share proxy, the assistant
// service, ...): HTTPS on 127.0.0.1 with a certificate made at test time by openssl,
// signed by an authority of its own that the test build trusts (its CA-file setting).
// Routes are the test's; every request is recorded.

export interface TestCertificates {
  caFile: string;
  certFile: string;
  keyFile: string;
}

/** A new authority and a server certificate for 127.0.0.1 and localhost, written below `folder`. */
export function makeTestCertificates(folder: string): TestCertificates {
  mkdirSync(folder, { recursive: true });
  const path = (name: string) => join(folder, name);
  writeFileSync(
    path("ca.cnf"),
    "[req]\ndistinguished_name = dn\nprompt = no\nx509_extensions = ca_ext\n[dn]\nCN = lumvik test authority\n" +
      "[ca_ext]\nbasicConstraints = critical,CA:TRUE\nkeyUsage = critical,keyCertSign,cRLSign\nsubjectKeyIdentifier = hash\n",
  );
  writeFileSync(
    path("server.ext"),
    "basicConstraints = CA:FALSE\nkeyUsage = critical,digitalSignature\nextendedKeyUsage = serverAuth\n" +
      "subjectAltName = IP:127.0.0.1,DNS:localhost\n",
  );
  const made = { caFile: path("ca.pem"), certFile: path("server.pem"), keyFile: path("server.key") };
  const openssl = (...args: string[]) => execFileSync("openssl", args, { stdio: ["ignore", "ignore", "pipe"] });
  const ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"];
  openssl("req", "-x509", ...ec, "-days", "2", "-config", path("ca.cnf"), "-keyout", path("ca.key"), "-out", made.caFile);
  openssl("req", "-new", ...ec, "-subj", "/CN=127.0.0.1", "-keyout", made.keyFile, "-out", path("server.csr"));
  openssl("x509", "-req", "-in", path("server.csr"), "-CA", made.caFile, "-CAkey", path("ca.key"), "-set_serial",
    String(Date.now()), "-days", "2", "-extfile", path("server.ext"), "-out", made.certFile);
  return made;
}

export interface StandInRequest {
  method: string;
  /** Without the query. */
  path: string;
  headers: Record<string, string | string[] | undefined>;
  body: Buffer;
}

export interface StandInAnswer {
  status: number;
  headers?: Record<string, string>;
  body?: string | Buffer;
  /** Writes the body itself, after the head (slowly, or cut short): in place of `body`. */
  write?: (response: ServerResponse) => void;
}

export type StandInRoute = (request: StandInRequest) => StandInAnswer | Promise<StandInAnswer>;

export interface HttpsStandIn {
  /** "https://127.0.0.1:<port>" */
  url: string;
  requests: StandInRequest[];
  /** Sets (or replaces) the answer of `method` to exactly `path`; others get 404. */
  route(method: string, path: string, answer: StandInRoute): void;
  close(): Promise<void>;
}

/** Listens on 127.0.0.1 at `port` (0: any free one). */
export async function startHttpsStandIn(certificates: TestCertificates, port = 0): Promise<HttpsStandIn> {
  const routes = new Map<string, StandInRoute>();
  const requests: StandInRequest[] = [];
  const server: Server = createServer(
    { cert: readFileSync(certificates.certFile), key: readFileSync(certificates.keyFile) },
    (incoming, response) => {
      const chunks: Buffer[] = [];
      incoming.on("data", (chunk: Buffer) => chunks.push(chunk));
      incoming.on("end", async () => {
        const request: StandInRequest = {
          method: incoming.method ?? "GET",
          path: new URL(incoming.url ?? "/", "https://127.0.0.1").pathname,
          headers: incoming.headers,
          body: Buffer.concat(chunks),
        };
        requests.push(request);
        const route = routes.get(`${request.method} ${request.path}`);
        const answer: StandInAnswer = route ? await route(request) : { status: 404, body: "no route" };
        response.writeHead(answer.status, answer.headers ?? {});
        if (answer.write) answer.write(response);
        else response.end(answer.body ?? "");
      });
    },
  );
  await new Promise<void>((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => done());
  });
  const { port: bound } = server.address() as AddressInfo;
  return {
    url: `https://127.0.0.1:${bound}`,
    requests,
    route: (method, path, answer) => void routes.set(`${method} ${path}`, answer),
    close: () =>
      new Promise<void>((done) => {
        server.closeAllConnections();
        server.close(() => done());
      }),
  };
}

/**
 * The services as the test build was configured (scripts/test-e2e.sh passes them on from the
 * build's settings): their addresses and the authority file the program trusts.
 */
export function testServices(): { gdtfShareUrl: string; assistantUrl: string; caFile: string } | null {
  const gdtfShareUrl = process.env.LUMVIK_GDTF_SHARE_URL ?? "";
  const assistantUrl = process.env.LUMVIK_ASSISTANT_URL ?? "";
  const caFile = process.env.LUMVIK_TEST_CA_FILE ?? "";
  if (!gdtfShareUrl || !assistantUrl || !caFile) return null;
  return { gdtfShareUrl, assistantUrl, caFile };
}

/**
 * The analytics, crash-report and update services as the test build names them (all on the
 * same stand-in), with the secret half of the build's update key that signs the tests'
 * archives. Null when the build names any of them not.
 */
export function reportServices(): { analyticsUrl: string; crashReportDsn: string; updateEndpoint: string; updateSecretKey: string } | null {
  const analyticsUrl = process.env.LUMVIK_ANALYTICS_HOST ?? "";
  const crashReportDsn = process.env.LUMVIK_CRASH_REPORT_DSN ?? "";
  const updateEndpoint = process.env.LUMVIK_UPDATE_ENDPOINT ?? "";
  const updateSecretKey = process.env.LUMVIK_TEST_UPDATE_SECRET_KEY ?? "";
  if (!testServices() || !analyticsUrl || !crashReportDsn || !updateEndpoint || !updateSecretKey) return null;
  return { analyticsUrl, crashReportDsn, updateEndpoint, updateSecretKey };
}
