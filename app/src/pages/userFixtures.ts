import { bridge } from "../shell/bridge";

// Stand-in until the fixture library's own loader is wired here: asks the native side for
// the user fixtures (so a failure is logged as on the real path) and keeps nothing.
export async function readUserFixtures(): Promise<void> {
  await bridge.listUserFixtures();
}
