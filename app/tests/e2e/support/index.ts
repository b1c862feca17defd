// Shared support of the end-to-end tests: the real program driven through WebKitWebDriver.
//
// Adding a check: put a `*.test.ts` file in app/tests/e2e/; scripts/test-e2e.sh runs every
// one of them (one file at a time) under Xvfb and a private D-Bus session, with LUMVIK_BIN
// naming the program. A typical file:
//
//   const home = isolateHome();                  // fresh HOME and XDG folders
//   const program = await startProgram();        // the program, on lumvik://app/index.html
//   await recordEvents(program.session, "lumvik://status");
//   expect(await invoke(program.session, "get_status")).toEqual({ ok: expect.any(Object) });
//   const channel = await openRecordingChannel(program.session);
//   await invoke(program.session, "subscribe_dmx", { onFrames: channel });
//   ...
//   await program.close(); home.remove();
//
// Only one instance of the program runs per D-Bus session: close it before starting another.
export { WebDriver, Session, WebDriverError, webDriverPath } from "./webdriver";
export {
  programPath,
  isolateHome,
  startProgram,
  countProgramProcesses,
  launchAgain,
  invoke,
  recordEvents,
  recordedEvents,
  openRecordingChannel,
  channelMessages,
  type RunningProgram,
} from "./program";
