import { readFileSync, readdirSync } from "node:fs";

// The real program's processes, found by the home folder the benchmark gave it (WebKit's
// helpers inherit it): their CPU time and the page process's resident memory.

const TICKS_PER_SECOND = 100;
const PAGE_SIZE = 4096;

export interface ProgramProcess {
  pid: number;
  name: string;
}

export function processesOfHome(home: string): ProgramProcess[] {
  const marker = `HOME=${home}\0`;
  const found: ProgramProcess[] = [];
  for (const pid of readdirSync("/proc")) {
    if (!/^\d+$/.test(pid) || Number(pid) === process.pid) continue;
    try {
      if (!readFileSync(`/proc/${pid}/environ`, "latin1").includes(marker)) continue;
      found.push({ pid: Number(pid), name: readFileSync(`/proc/${pid}/comm`, "utf8").trim() });
    } catch {
      // ended meanwhile
    }
  }
  return found;
}

// The web process that draws the stage (WebKit names its processes WebKitWebProcess; the
// busiest of them, where another window or a spare process has one too).
export function pageProcess(home: string): ProgramProcess | null {
  const pages = processesOfHome(home)
    .filter((p) => p.name.startsWith("WebKitWebProces"))
    .map((p) => ({ p, cpu: cpuSeconds(p.pid) }));
  return pages.reduce<{ p: ProgramProcess; cpu: number } | null>((busiest, x) => (!busiest || x.cpu > busiest.cpu ? x : busiest), null)?.p ?? null;
}

// User and system CPU seconds of one process and its threads so far, or 0 once it ended.
export function cpuSeconds(pid: number): number {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    return (Number(fields[11]) + Number(fields[12])) / TICKS_PER_SECOND;
  } catch {
    return 0;
  }
}

export function rssMegabytes(pid: number): number {
  try {
    const pages = Number(readFileSync(`/proc/${pid}/statm`, "utf8").split(" ")[1]);
    return (pages * PAGE_SIZE) / 1024 / 1024;
  } catch {
    return 0;
  }
}

// Share of one core each process of the program used over `ms`, and their sum.
export async function cpuShares(home: string, ms: number): Promise<{ total: number; by: { name: string; share: number }[] }> {
  const processes = processesOfHome(home);
  const before = processes.map((p) => cpuSeconds(p.pid));
  const start = performance.now();
  await new Promise((done) => setTimeout(done, ms));
  const seconds = (performance.now() - start) / 1000;
  const by = processes.map((p, i) => ({ name: p.name, share: (cpuSeconds(p.pid) - before[i]) / seconds }));
  return { total: by.reduce((a, b) => a + b.share, 0), by };
}

export function loadAverage(): string {
  return readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
}

// How WebKit hands the page's frames to the window, as the page process was started with.
export function frameHandOver(home: string): string {
  const page = pageProcess(home);
  if (!page) return "unknown";
  try {
    const environment = readFileSync(`/proc/${page.pid}/environ`, "latin1").split("\0");
    const off = environment.find((e) => e.startsWith("WEBKIT_DISABLE_DMABUF_RENDERER="));
    return off && off !== "WEBKIT_DISABLE_DMABUF_RENDERER=0" ? "CPU painting into shared memory (DMA-BUF off)" : "DMA-BUF";
  } catch {
    return "unknown";
  }
}
