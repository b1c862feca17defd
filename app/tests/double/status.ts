// A plausible status snapshot for tests that need the native side's picture; override what matters.
export function statusFixture(overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    config: { shortName: "lumvik", portAddresses: [0, 1, 2, 3], bind: { mode: "shared" }, replyBroadcast: true, styleVisual: false },
    platform: "linux",
    source: "live",
    recordingsDir: "/home/dj/Documents/lumvik/Recordings/default",
    shows: [{ id: "default", name: "My show" }],
    activeShow: "default",
    showsRev: 1,
    appVersion: "0.35.0",
    reportsEnabled: true,
    pendingCrash: false,
    keepInMenuBar: true,
    seenLive: false,
    miniPinned: false,
    musicSupported: true,
    recordMusic: false,
    musicOffsetMs: 0,
    ...overrides,
  };
}
