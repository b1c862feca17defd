// Shared support of the end-to-end tests: the real program driven through WebKitWebDriver.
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
