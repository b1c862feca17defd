import { readFileSync } from "node:fs";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FixtureLibrary } from "../../library/library";
import { PROFILES, fixture, profile } from "../fixtures/profiles";
import { testVenue, venueLight } from "../fixtures/testVenue";
import { LiveSoundSwitchRead, SAVE_POLL_MS, type LiveInputs, type LiveSoundSwitchBridge } from "./liveSoundSwitch";
import type { StageFixture } from "./fixtureSource";
import { positionAims } from "./positionAims";
import { emptyLight } from "../../show/sceneRecords/records";
import { VenueFileReader } from "../venue/venueReaderClient";
import type { VenueFile, VenuePosition } from "../venue/venueTypes";

// A head whose five channels match the first light of the generated venue file (universe 1, address 1).
const FIVE = profile("t/five", "moving-head-wash", [{ part: "head", channels: ["dimmer", "pan", "panFine", "tilt", "tiltFine"] }]);
const library = new FixtureLibrary([...Object.values(PROFILES), FIVE]);
const head = fixture("head", PROFILES.wash8, 0, 1, 0);
const moved: StageFixture = { ...head, address: 2 };

const holding = (id: string): VenuePosition =>
  ({ id, name: id, color: [0, 0, 0], venues: new Map([["club", new Map([[5, { pan: 0.5, tilt: 0.5 }]])]]) });
const venueFile = (...positionIds: string[]): VenueFile => ({
  venues: [testVenue("club", [venueLight({ node: 5, address: 1, category: "mover-primary" })])],
  profiles: new Map(),
  positions: positionIds.map(holding),
});
// The bridge hands venue files as Base64 text; these names stand for hand-made files.
const FILES: Record<string, VenueFile> = { home: venueFile("home"), homeAndCrowd: venueFile("home", "crowd") };
const inPlace = new VenueFileReader(() => null);
const readVenues = async (base64: string) => FILES[base64] ?? (await inPlace.read(base64)).file;

type Answer<T> = T | Error;
const answer = <T>(value: Answer<T> | undefined, what: string): Promise<T> =>
  value === undefined ? Promise.reject(new Error(`no ${what}`)) : value instanceof Error ? Promise.reject(value) : Promise.resolve(value);

class FakeBridge implements LiveSoundSwitchBridge {
  listed: Answer<{ path: string; exists: boolean }[]> = [];
  files = new Map<string, Answer<{ venues: string; venuesSavedMs: number }>>();
  saved = new Map<string, Answer<number>>();
  reads: string[] = [];
  soundSwitchProjects = () => answer(this.listed, "list").then((l) => l.map((p) => ({ ...p, source: "default" })));
  readSoundSwitchProject = (path: string) => {
    this.reads.push(path);
    return answer(this.files.get(path), path);
  };
  soundSwitchVenuesSaved = (path: string) => answer(this.saved.get(path), path);
  /** A project whose venue file reads as that file, saved at that time. */
  project(path: string, venues: string, savedMs: number): void {
    this.files.set(path, { venues, venuesSavedMs: savedMs });
    this.saved.set(path, savedMs);
  }
}

let bridge: FakeBridge;
let focus: Set<() => void>;
let live: LiveSoundSwitchRead;
const settle = () => vi.advanceTimersByTimeAsync(0);
const show = async (inputs: Partial<LiveInputs> = {}) => {
  live.update({ active: true, fixtures: [head], remembered: null, ...inputs });
  await settle();
  return live.current();
};
const gainFocus = () => focus.forEach((listener) => listener());

beforeEach(() => {
  vi.useFakeTimers();
  bridge = new FakeBridge();
  focus = new Set();
  live = new LiveSoundSwitchRead({
    bridge, readVenues, library,
    setInterval: (fn, ms) => setInterval(fn, ms),
    clearInterval: (h) => clearInterval(h as ReturnType<typeof setInterval>),
    onFocus: (listener) => (focus.add(listener), () => focus.delete(listener)),
  });
});
afterEach(() => {
  live.stop();
  vi.useRealTimers();
});

describe("following SoundSwitch's saves", () => {
  beforeEach(() => {
    bridge.listed = [{ path: "/p/Club", exists: true }];
    bridge.project("/p/Club", "home", 100);
  });
  const positionIds = () => [...(live.current().read?.file.positions ?? [])].map((p) => p.id);

  it("reads again within 2 s of a new save time, or at once when the window gains focus", async () => {
    expect(live.current().reading).toBe(false);
    live.update({ active: true, fixtures: [head], remembered: null });
    expect(live.current().reading).toBe(true);
    await settle();
    expect(live.current()).toMatchObject({ reading: false, read: { project: "/p/Club", venuesSavedMs: 100 } });

    bridge.project("/p/Club", "homeAndCrowd", 200);
    await vi.advanceTimersByTimeAsync(SAVE_POLL_MS - 1);
    expect(positionIds()).toEqual(["home"]);
    await vi.advanceTimersByTimeAsync(1);
    expect(positionIds()).toEqual(["home", "crowd"]);
    expect(live.current().read?.venuesSavedMs).toBe(200);

    bridge.project("/p/Club", "home", 300);
    gainFocus();
    await settle();
    expect(positionIds()).toEqual(["home"]);
  });

  it("changes nothing on a failed poll or an unchanged save time", async () => {
    const before = await show();
    bridge.saved.set("/p/Club", new Error("io"));
    gainFocus();
    await vi.advanceTimersByTimeAsync(3 * SAVE_POLL_MS);
    bridge.saved.set("/p/Club", 100);
    await vi.advanceTimersByTimeAsync(SAVE_POLL_MS);
    expect(bridge.reads).toEqual(["/p/Club"]);
    expect(live.current()).toBe(before);
  });

  it("keeps the read when the search after a save finds nothing", async () => {
    const before = await show();
    bridge.saved.set("/p/Club", 200);
    bridge.files.set("/p/Club", new Error("kept-changing"));
    await vi.advanceTimersByTimeAsync(SAVE_POLL_MS);
    expect(bridge.reads).toEqual(["/p/Club", "/p/Club"]);
    expect(live.current().read).toBe(before.read);
  });

  it("stops polling when it goes inactive and drops answers still on their way", async () => {
    await show();
    let release = (_ms: number) => {};
    bridge.soundSwitchVenuesSaved = () => new Promise((resolve) => (release = resolve));
    gainFocus();
    live.update({ active: false, fixtures: [head], remembered: null });
    release(200);
    await vi.advanceTimersByTimeAsync(3 * SAVE_POLL_MS);
    gainFocus();
    expect(bridge.reads).toEqual(["/p/Club"]);
    expect(live.current()).toMatchObject({ read: null, reading: false, positions: null, channels: new Map() });
  });
});

describe("finding the project and venue", () => {
  const realVenueFile = readFileSync(new URL("../venue/testdata/venue-main.bin", import.meta.url));
  const fiveChannels = fixture("five", FIVE, 0, 1, 0);
  const HOME = "d1d2d3d4-0000-4000-8000-000000000001";
  const CROWD = "d1d2d3d4-0000-4000-8000-000000000002";

  it.each([
    ["an unlisted remembered project is tried first", () => {
      bridge.listed = [{ path: "/p/B", exists: true }];
      bridge.project("/p/A", "home", 1);
      bridge.project("/p/B", "home", 1);
    }, ["/p/A"], "/p/A"],
    ["a failing list counts as empty", () => {
      bridge.listed = new Error("io");
      bridge.project("/p/A", "home", 1);
    }, ["/p/A"], "/p/A"],
    ["a failed read skips the project", () => {
      bridge.listed = [{ path: "/p/B", exists: true }];
      bridge.files.set("/p/A", new Error("not-a-project"));
      bridge.project("/p/B", "home", 1);
    }, ["/p/A", "/p/B"], "/p/B"],
    ["a project listed as missing is not read", () => {
      bridge.listed = [{ path: "/p/B", exists: false }];
      bridge.files.set("/p/A", new Error("not-a-project"));
    }, ["/p/A"], null],
    ["a cut-short venue file gives no venue, though a later project would", () => {
      bridge.listed = [{ path: "/p/B", exists: true }];
      bridge.project("/p/A", realVenueFile.subarray(0, 64).toString("base64"), 1);
      bridge.project("/p/B", "home", 1);
    }, ["/p/A"], null],
  ])("%s", async (_, arrange, reads, project) => {
    arrange();
    const result = await show({ remembered: { project: "/p/A", venue: "club" } });
    expect(bridge.reads).toEqual(reads);
    expect(result.read?.project ?? null).toBe(project);
    expect(result.reading).toBe(false);
  });

  it("reads a generated venue file from the bridge's Base64 and takes channels, categories, Positions and aims from it", async () => {
    bridge.listed = [{ path: "/p/Gen", exists: true }];
    bridge.project("/p/Gen", realVenueFile.toString("base64"), 7);
    const shown = await show({ fixtures: [fiveChannels] });
    expect(shown.read?.venue.name).toBe("Club");
    expect(shown.categories).toEqual(new Map([["five", "mover-primary"]]));
    expect(shown.positions).toEqual(new Map([["five", new Set([HOME, CROWD])]]));
    expect(shown.channels.get("five")?.complete).toBe(true);
    // Wash L inverts its tilt; Home stores pan 0.5 and tilt 0.25 for it.
    const { venue, file } = shown.read!;
    const aims = positionAims({ lights: [{ ...emptyLight("five"), position: { id: HOME, name: "Home" } }] }, [fiveChannels], file.positions, venue, file.profiles, library);
    expect(aims.get("five")?.pan).toBeCloseTo(0.5, 6);
    expect(aims.get("five")?.tilt).toBeCloseTo(0.75, 6);
  });

  it("after a readdress that finds nothing, keeps the old read only once the fixtures are restored", async () => {
    bridge.listed = [{ path: "/p/Club", exists: true }];
    bridge.project("/p/Club", "home", 100);
    const before = await show();
    expect(before.positions).toEqual(new Map([["head", new Set(["home"])]]));

    bridge.files.set("/p/Club", new Error("kept-changing"));
    expect((await show({ fixtures: [moved] })).read).toBeNull();
    expect((await show({ fixtures: [head] })).read).toBe(before.read);
    expect((await show({ fixtures: [head], remembered: { project: "/p/Other", venue: "club" } })).read).toBeNull();
    expect(bridge.reads).toEqual(["/p/Club", "/p/Club", "/p/Club", "/p/Other", "/p/Club"]);
  });

  it("searches again only when the patch or the remembered record changes", async () => {
    bridge.listed = [{ path: "/p/Club", exists: true }];
    bridge.project("/p/Club", "home", 100);
    await show();
    await show({ fixtures: [{ ...head, position: [3, 0, 0] }] });
    expect(bridge.reads).toEqual(["/p/Club"]);
    await show({ fixtures: [{ ...head, modeId: "other" }] });
    expect(bridge.reads).toEqual(["/p/Club", "/p/Club"]);
  });
});
