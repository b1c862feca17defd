import { spawn, type ChildProcess } from "node:child_process";
import { createInterface } from "node:readline";

// The native file dialogs answered by the test: the stand-in file-chooser portal
// (LUMVIK_FILE_CHOOSER_PORTAL, built with the program) owns the portal's name on the test's
// session bus, and a program started with GTK_USE_PORTAL=1 shows its choosers through it.
// Each `choose` or `cancel` answers the next chooser the program opens.

export interface FileChooserPortal {
  /** Picks this file in the next chooser. */
  choose(path: string): void;
  /** Closes the next chooser without a file. */
  cancel(): void;
  /** The choosers asked for so far: "OpenFile <title>" or "SaveFile <title>". */
  readonly asked: readonly string[];
  stop(): void;
}

export async function startFileChooserPortal(): Promise<FileChooserPortal> {
  const path = process.env.LUMVIK_FILE_CHOOSER_PORTAL;
  if (!path) throw new Error("LUMVIK_FILE_CHOOSER_PORTAL names the stand-in portal (scripts/test-e2e.sh sets it)");
  const child: ChildProcess = spawn(path, [], { stdio: ["pipe", "pipe", "inherit"] });
  const asked: string[] = [];
  const lines = createInterface({ input: child.stdout! });
  await new Promise<void>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("the stand-in portal did not start")), 10_000);
    child.once("exit", (code) => reject(new Error(`the stand-in portal ended with ${code}`)));
    lines.on("line", (line) => {
      if (line === "ready") {
        clearTimeout(timer);
        resolve();
      } else if (line.startsWith("asked ")) {
        asked.push(line.slice("asked ".length));
      }
    });
  });
  const say = (line: string) => child.stdin!.write(`${line}\n`);
  return {
    choose: (file) => say(`choose ${file}`),
    cancel: () => say("cancel"),
    asked,
    stop: () => child.kill("SIGTERM"),
  };
}
