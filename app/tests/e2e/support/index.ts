// Shared support of the end-to-end tests: the real program driven through WebKitWebDriver.
//
// Adding a check: put a `*.test.ts` file in app/tests/e2e/; scripts/test-e2e.sh runs every
// one of them (one file at a time) under Xvfb and a private D-Bus session, with LUMVIK_BIN
// naming the program. A typical file:
//
//   const program = useProgram();                // fresh HOME and XDG folders, lumvik://app/index.html
//   it("...", async () => {
//     await recordEvents(program.session, "lumvik://status");
//     expect(await invoke(program.session, "get_status")).toEqual({ ok: expect.any(Object) });
//     const channel = await openRecordingChannel(program.session);
//     await invoke(program.session, "subscribe_dmx", { onFrames: channel });
//     sendArtDmx(0x0000, [255, 0, 0]);
//     ...
//   });
//
// Only one instance of the program runs per D-Bus session: useProgram ends it after the file.
export { WebDriver, Session, WebDriverError, webDriverPath } from "./webdriver";
export {
  programPath,
  isolateHome,
  startProgram,
  countProgramProcesses,
  waitForProgramExit,
  launchAgain,
  invoke,
  recordEvents,
  recordedEvents,
  openRecordingChannel,
  channelMessages,
  type RunningProgram,
} from "./program";
export { useProgram, type ProgramInTest } from "./useProgram";
export { artDmx, holdArtNetPort, sendArtDmx, type HeldArtNetPort } from "./artnet";
export { generateProject } from "./soundswitchProject";
export { measureScreenshot } from "./screenshots";
// Outside services (GDTF Share proxy, assistant, ...): a loopback HTTPS stand-in whose
// authority the test build trusts; testServices() gives the addresses the build was made with.
export {
  makeTestCertificates,
  startHttpsStandIn,
  testServices,
  reportServices,
  type HttpsStandIn,
  type StandInAnswer,
  type StandInRequest,
  type StandInRoute,
} from "./httpsStandIn";
// The menu bar over the session bus, as GtkApplication exports it.
export { chooseMenuItem, menuAction, menuActionsEnabled, menuLabels } from "./gtkApplication";
// A stand-in tray (status-notifier host) and the menu of the item it holds.
export { startTrayWatcher, trayIconFile, trayMenu, type TrayItem, type TrayWatcher } from "./trayWatcher";
export { miniWindow } from "./windows";
export { clickToPaint } from "./clickToPaint";
// The native file dialogs answered through a stand-in portal on the session bus.
export { startFileChooserPortal, type FileChooserPortal } from "./fileChooserPortal";
// A small GDTF description to serve or import.
export { gdtfDescription } from "./gdtfDescription";
// Steps the editor's tests share.
export { clickStageToPlace, openAddFixtures, openAddObject, plantShow, setField, waitForJsonFile } from "./editorSteps";
// The X display as a person meets it: its pointer and keys, and what the display shows.
export {
  clickElement,
  clickPagePoint,
  PAGE_BOX,
  pageOrigin,
  pressKey,
  programWindow,
  readScreen,
  saveScreenPng,
  saveWindowLook,
  screenPng,
  xdotool,
  xScreen,
  type ScreenImage,
  type XScreen,
} from "./xScreen";
