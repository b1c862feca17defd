import { afterAll, beforeAll } from "vitest";

import { isolateHome, startProgram, waitForProgramExit, type RunningProgram } from "./program";
import type { Session, WebDriver } from "./webdriver";

export interface ProgramInTest {
  readonly session: Session;
  readonly driver: WebDriver;
  /** The fresh home folder (HOME and the XDG folders lie below it). */
  readonly home: string;
}

/**
 * The real program for the tests of one file or block: a fresh home, the program started on
 * `page` before the tests and ended after them, its home removed. `prepare` may put files
 * in the fresh home before the program starts; `binary`, given the home, may name a wrapper
 * to start in the program's place.
 */
export interface ProgramStart {
  readonly prepare?: (home: string) => void;
  readonly binary?: (home: string) => string;
}

export function useProgram(page?: string, start: ProgramStart = {}): ProgramInTest {
  let home: ReturnType<typeof isolateHome> | undefined;
  let running: RunningProgram | undefined;
  beforeAll(async () => {
    // One instance per D-Bus session: the program of the file before may still be quitting.
    await waitForProgramExit(30_000);
    home = isolateHome();
    start.prepare?.(home.home);
    running = await startProgram(page, start.binary?.(home.home));
  });
  afterAll(async () => {
    await running?.close();
    await home?.remove();
  });
  const started = (): RunningProgram => {
    if (!running) throw new Error("the program has not started (use it inside a test)");
    return running;
  };
  return {
    get session() {
      return started().session;
    },
    get driver() {
      return started().driver;
    },
    get home() {
      if (!home) throw new Error("the program has not started (use it inside a test)");
      return home.home;
    },
  };
}
