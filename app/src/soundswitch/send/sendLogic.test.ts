import { describe, expect, it } from "vitest";
import * as history from "../../show/document/editHistory";
import { newShow, type ShowDocument } from "../../show/showDocument";
import type { Autoloop, Scene, SentRecord } from "../../show/sceneRecords/records";
import { assignAutoloopSlots, assignLookSlots, pickNewSceneBank } from "./assign";
import { rememberedSent } from "./sentLabels";
import { autoloopSlotLabel, bankLabel, lookSlotLabel, sendSummary, sentAutoloopLabel, sentMessage } from "./labels";
import { sendErrorText } from "./sendErrorText";
import { applyAutoloopSends, applyLookSends, markAutoloopsUndone, markLooksUndone } from "./showUpdates";
import { autoloopStanding, lookStanding } from "./standing";
import type { AutoloopSlot, AutoloopSlotState, LookSlot, SendStanding, SlotAssignment } from "./sendTypes";
import { autoloopGridOrder, autoloopsThatFit, placeInSlot, placedAutoloop, shownAutoloopBank, tickedIds, toggleTick, untickAutoloop } from "./ticks";
import { toSendCount } from "./toSendCount";
import { chooseProject } from "./useSoundSwitchTarget";

const P = "/home/dj/Music/SoundSwitch/Club.ssproj";
const V = "venue-a";
const here = { project: P, venue: V };

/** 128 look slots: `filled` made in SoundSwitch, `own` ours with a fingerprint, the rest empty. */
function lookSlots(opts: { filled?: number[]; own?: Record<number, string>; only?: (n: number) => boolean; banks?: Record<number, string> } = {}): LookSlot[] {
  const out: LookSlot[] = [];
  for (let n = 1; n <= 128; n++) {
    if (opts.only && !opts.only(n)) continue;
    const own = opts.own?.[n];
    const filled = opts.filled?.includes(n) ?? false;
    out.push({ number: n, name: own ? `Ours ${n}` : filled ? `DJ ${n}` : String(n), bank: opts.banks?.[Math.floor((n - 1) / 32) + 1] ?? null, empty: !own && !filled, own: !!own, fingerprint: own ?? null });
  }
  return out;
}

/** 128 autoloop slots, empty unless named in `states`. */
function loopSlots(states: Record<number, [AutoloopSlotState, string?]> = {}): AutoloopSlot[] {
  return Array.from({ length: 128 }, (_, i) => {
    const number = i + 1;
    const [state, fingerprint] = states[number] ?? ["empty"];
    return { number, bank: Math.floor(i / 32), bankName: null, place: (i % 32) + 1, name: state === "empty" ? null : `Loop ${number}`, state, fingerprint: fingerprint ?? null };
  });
}

const sent = (slot: number, extra: Partial<SentRecord> = {}): SentRecord => ({ project: P, venue: V, slot, ...extra });
const st = (state: SendStanding["state"], back: number | null, taken = false): SendStanding => ({ state, back, taken });

describe("standings", () => {
  const looks = lookSlots({ own: { 40: "fp" }, filled: [41] });
  it.each<[string, SentRecord | undefined, string, SendStanding]>([
    ["never sent", undefined, "fp", st("new", null)],
    ["unchanged in its own slot", sent(40, { fingerprint: "fp" }), "fp", st("sent", 40)],
    ["edited since", sent(40, { fingerprint: "fp" }), "other", st("changed", 40)],
    ["a record without fingerprint", sent(40), "fp", st("changed", 40)],
    ["its slot emptied in SoundSwitch", sent(42, { fingerprint: "fp" }), "fp", st("new", 42)],
    ["its slot taken by a look made in SoundSwitch", sent(41, { fingerprint: "fp" }), "fp", st("new", null, true)],
    ["another venue", sent(40, { venue: "venue-b", fingerprint: "fp" }), "fp", st("new", null)],
    ["another project", sent(40, { project: "/x", fingerprint: "fp" }), "fp", st("new", null)],
  ])("a scene %s", (_, record, fingerprint, expected) => {
    expect(lookStanding(record, fingerprint, looks, here)).toEqual(expected);
  });

  it("a scene whose slot the venue does not list is new", () => {
    expect(lookStanding(sent(5, { fingerprint: "fp" }), "fp", lookSlots({ only: (n) => n > 32 }), here)).toEqual(st("new", null));
  });

  const loops = loopSlots({ 3: ["own", "fp"], 4: ["other"], 5: ["emptyNotFilled"], 6: ["factory"] });
  it.each<[string, SentRecord | undefined, SendStanding]>([
    ["unchanged in its own slot", sent(3, { fingerprint: "fp" }), st("sent", 3)],
    ["changed", sent(3, { fingerprint: "old" }), st("changed", 3)],
    ["sent for another venue: goes back to its slot as new", sent(3, { venue: "venue-b", fingerprint: "fp" }), st("new", 3)],
    ["its slot now the DJ's", sent(4), st("new", null, true)],
    ["its slot now empty in a way lumvik can't fill", sent(5), st("new", null, false)],
    ["its slot holding a factory autoloop again", sent(6), st("new", 6)],
    ["its slot emptied", sent(7), st("new", 7)],
    ["another project", sent(3, { project: "/x", fingerprint: "fp" }), st("new", null)],
  ])("an autoloop %s", (_, record, expected) => {
    expect(autoloopStanding(record, "fp", loops, here)).toEqual(expected);
  });
});

describe("where new scenes go", () => {
  const fullBank1 = Array.from({ length: 32 }, (_, i) => i + 1);
  it.each<[string, { id: string; back: number | null }[], LookSlot[], number]>([
    ["the first bank with room", [{ id: "a", back: null }], lookSlots(), 1],
    ["past a full bank", [{ id: "a", back: null }], lookSlots({ filled: fullBank1 }), 2],
    ["a bank with room for all of them", [{ id: "a", back: null }, { id: "b", back: null }], lookSlots({ filled: fullBank1.concat(Array.from({ length: 31 }, (_, i) => 33 + i)) }), 3],
    ["scenes going back need no room", [{ id: "a", back: 2 }], lookSlots({ filled: [...fullBank1.slice(2)], own: { 2: "x" } }), 1],
    ["a back slot is not counted as room", [{ id: "a", back: 1 }, { id: "b", back: null }], lookSlots({ filled: fullBank1.slice(1) }), 2],
    ["the roomiest bank when none has enough (earlier on a tie)", Array.from({ length: 40 }, (_, i) => ({ id: `s${i}`, back: null })), lookSlots({ filled: [1, 2, 33] }), 3],
    ["a venue listing only Banks 2 to 4", [{ id: "a", back: null }], lookSlots({ only: (n) => n > 32 }), 2],
  ])("%s", (_, ticked, slots, bank) => {
    expect(pickNewSceneBank(ticked, slots)).toBe(bank);
  });
});

describe("slot assignment", () => {
  const slotOf = (m: Map<string, { slot: number | null; update: boolean; replaces: string | null }>) => Object.fromEntries([...m].map(([id, a]) => [id, [a.slot, a.update, a.replaces]]));

  it.each<[string, { id: string; back: number | null }[], LookSlot[], number, Record<string, unknown[]>]>([
    ["back slots first, then the bank's lowest empty slots", [{ id: "a", back: null }, { id: "b", back: 40 }, { id: "c", back: null }], lookSlots({ own: { 40: "x" }, filled: [33] }), 2, { a: [34, false, null], b: [40, true, null], c: [35, false, null] }],
    ["two scenes with one back slot: the first updates it, the second goes new", [{ id: "a", back: 40 }, { id: "b", back: 40 }], lookSlots({ own: { 40: "x" } }), 2, { a: [40, true, null], b: [33, false, null] }],
    ["an emptied former slot is taken back, not as an update", [{ id: "a", back: 36 }], lookSlots(), 2, { a: [36, false, null] }],
    ["a back slot is never handed to another scene", [{ id: "a", back: null }, { id: "b", back: 33 }], lookSlots(), 2, { a: [34, false, null], b: [33, false, null] }],
    ["too few slots leave the rest without one", [{ id: "a", back: null }, { id: "b", back: null }], lookSlots({ filled: Array.from({ length: 31 }, (_, i) => 33 + i) }), 2, { a: [64, false, null], b: [null, false, null] }],
  ])("scenes: %s", (_, ticked, slots, bank, expected) => {
    expect(slotOf(assignLookSlots(ticked, slots, bank))).toEqual(expected);
  });

  const loops = loopSlots({ 1: ["factory"], 2: ["own", "f"], 3: ["other"], 4: ["emptyNotFilled"], 5: ["factory"] });
  it.each<[string, { id: string; back: number | null; pick: number | null }[], Record<string, unknown[]>]>([
    ["the first empty slot, never a factory one on its own", [{ id: "a", back: null, pick: null }], { a: [6, false, null] }],
    ["a pick of a factory slot replaces it", [{ id: "a", back: null, pick: 1 }], { a: [1, false, "Loop 1"] }],
    ["a back slot that is ours is an update", [{ id: "a", back: 2, pick: null }], { a: [2, true, null] }],
    ["a factory back slot is replaced again", [{ id: "a", back: 5, pick: null }], { a: [5, false, "Loop 5"] }],
    ["picks beat back slots of earlier autoloops", [{ id: "a", back: 2, pick: null }, { id: "b", back: null, pick: 2 }], { a: [6, false, null], b: [2, true, null] }],
    ["a pick of a slot that is not replaceable is ignored", [{ id: "a", back: null, pick: 3 }, { id: "b", back: null, pick: 4 }], { a: [6, false, null], b: [7, false, null] }],
  ])("autoloops: %s", (_, ticked, expected) => {
    expect(slotOf(assignAutoloopSlots(ticked, loops))).toEqual(expected);
  });

  it("autoloops: with every empty slot gone, the rest get no slot", () => {
    const full = loopSlots(Object.fromEntries(Array.from({ length: 127 }, (_, i) => [i + 2, ["other"]])));
    expect(slotOf(assignAutoloopSlots([{ id: "a", back: null, pick: null }, { id: "b", back: null, pick: null }], full))).toEqual({ a: [1, false, null], b: [null, false, null] });
  });
});

describe("ticks and placing", () => {
  const items = [
    { id: "new", canSend: true, standing: st("new", null) },
    { id: "sent", canSend: true, standing: st("sent", 2) },
    { id: "changed", canSend: true, standing: st("changed", 3) },
    { id: "nothing", canSend: false, standing: null },
  ];
  it.each<[string, Parameters<typeof tickedIds>[0], boolean, string[]]>([
    ["pending: new and changed", { mode: "pending" }, true, ["new", "changed"]],
    ["pending before the slots are read: the set last shown", { mode: "pending" }, false, ["kept"]],
    ["all: everything that can be sent", { mode: "all" }, true, ["new", "sent", "changed"]],
    ["none", { mode: "none" }, true, []],
    ["custom: its own set, never what cannot be sent", { mode: "custom", ids: new Set(["sent", "nothing"]) }, true, ["sent"]],
  ])("%s", (_, mode, read, expected) => {
    expect(tickedIds(mode, items, ["kept"], read)).toEqual(expected);
  });

  it("pending autoloops tick only those that find a slot", () => {
    const full = loopSlots(Object.fromEntries(Array.from({ length: 127 }, (_, i) => [i + 2, ["other"]])));
    const fits = autoloopsThatFit(new Map(), new Map(), full);
    expect(tickedIds({ mode: "pending" }, [items[0], { id: "also", canSend: true, standing: st("new", null) }], [], true, fits)).toEqual(["new"]);
  });

  it("ticking a row turns the pane to custom with the changed set", () => {
    expect(toggleTick(["a", "b"], "b", false)).toEqual({ mode: "custom", ids: new Set(["a"]) });
    expect(toggleTick(["a"], "c", true)).toEqual({ mode: "custom", ids: new Set(["a", "c"]) });
  });

  const slots = loopSlots({ 1: ["factory"], 2: ["own", "f"] });
  const none: SlotAssignment = { slot: null, update: false, replaces: null };
  const at = (slot: number): SlotAssignment => ({ slot, update: false, replaces: null });
  it.each<[string, string | null, string[], Record<string, SlotAssignment>, string | null]>([
    ["the one last chosen while ticked", "b", ["a", "b"], { a: none, b: at(3) }, "b"],
    ["else the first ticked one without a slot", "gone", ["a", "b"], { a: at(3), b: none }, "b"],
    ["else none", null, ["a"], { a: at(3) }, null],
  ])("the placed autoloop: %s", (_, chosen, ticked, assigned, expected) => {
    expect(placedAutoloop(chosen, ticked, new Map(Object.entries(assigned)))).toBe(expected);
  });

  it("a click on a slot picks it for the placed autoloop and moves on to the next without a slot", () => {
    const full = loopSlots({ 1: ["factory"], ...Object.fromEntries(Array.from({ length: 127 }, (_, i) => [i + 2, ["other"]])) });
    const ticked = [{ id: "a", back: null, pick: null }, { id: "b", back: null, pick: null }];
    const next = placeInSlot("a", 1, ticked, new Map(), full);
    expect(next.picks).toEqual(new Map([["a", 1]]));
    expect(next.chosen).toBe("b");
    expect(next.mode).toEqual({ mode: "custom", ids: new Set(["a", "b"]) });
    // With nobody left waiting, placing stays where it was.
    expect(placeInSlot("a", 1, [ticked[0]], new Map(), full).chosen).toBe("a");
    // Unticking drops the pick and ends its placing.
    expect(untickAutoloop("a", next.picks, "a")).toEqual({ picks: new Map(), chosen: null });
  });

  it("shows the user's tab, else the placed autoloop's bank, a ticked one's, the first empty slot's", () => {
    const assigned = new Map([["a", at(40)], ["b", at(70)]]);
    expect(shownAutoloopBank(3, "a", ["a"], assigned, slots)).toBe(3);
    expect(shownAutoloopBank(null, "b", ["a", "b"], assigned, slots)).toBe(2);
    expect(shownAutoloopBank(null, null, ["a", "b"], assigned, slots)).toBe(1);
    expect(shownAutoloopBank(null, null, [], assigned, slots)).toBe(0);
    const noEmpty = loopSlots(Object.fromEntries(Array.from({ length: 40 }, (_, i) => [i + 1, ["other"]])));
    expect(shownAutoloopBank(null, null, [], new Map(), noEmpty)).toBe(1);
  });

  it("orders a bank's grid by place, slots without one last", () => {
    const grid = [{ ...slots[2], place: null }, { ...slots[1], place: 5 }, { ...slots[0], place: 1 }];
    expect(autoloopGridOrder(grid).map((s) => s.number)).toEqual([1, 2, 3]);
  });
});

describe("labels", () => {
  it.each<[string, string]>([
    [lookSlotLabel(1, null), "Bank 1 · 1"],
    [lookSlotLabel(33, "Party"), "Party · 1"],
    [lookSlotLabel(128, ""), "Bank 4 · 32"],
    [bankLabel(2, null), "Bank 2"],
    [bankLabel(2, "Chill"), "Chill"],
    [autoloopSlotLabel({ ...loopSlots()[40], bankName: "Club" }), "Club · 9"],
    [autoloopSlotLabel({ ...loopSlots()[40], place: null }), "Bank 2"],
    [sentAutoloopLabel(sent(41, { bankNumber: 2, place: 9 }))!, "Bank 2 · 9"],
    [sentAutoloopLabel(sent(41, { bank: "Club", bankNumber: 2, place: 9 }))!, "Club · 9"],
    [String(sentAutoloopLabel(sent(41, { bank: "Club" }))), "null"],
    [sendSummary({ atMs: 1, undoneAtMs: null, looks: [{ venue: V, slot: 1, name: "Red" }], autoloops: [] }), "\u201cRed\u201d"],
    [sendSummary({ atMs: 1, undoneAtMs: null, looks: [{ venue: V, slot: 1, name: "Red" }, { venue: V, slot: 2, name: "Blue" }], autoloops: [] }), "2 scenes"],
    [sendSummary({ atMs: 1, undoneAtMs: null, looks: [], autoloops: [{ venue: V, slot: 1, name: "L" }] }), "1 autoloop"],
    [sendSummary({ atMs: 1, undoneAtMs: null, looks: [], autoloops: [{ venue: V, slot: 1, name: "L" }, { venue: V, slot: 2, name: "M" }] }), "2 autoloops"],
  ])("%s", (label, expected) => {
    expect(label).toBe(expected);
  });

  it.each<[string, Parameters<typeof sentMessage>[0], { label: string; bank: string | null }[], string]>([
    ["one scene", "scenes", [{ label: "Bank 2 · 1", bank: "Bank 2" }], "Sent as a Static Look to Bank 2 · 1. Open SoundSwitch to play it."],
    ["scenes in one bank", "scenes", [{ label: "Bank 2 · 1", bank: "Bank 2" }, { label: "Bank 2 · 2", bank: "Bank 2" }], "Sent 2 scenes to Bank 2. Open SoundSwitch to play them."],
    ["scenes in two banks", "scenes", [{ label: "a", bank: "Bank 2" }, { label: "b", bank: "Bank 3" }], "Sent 2 scenes. Open SoundSwitch to play them."],
    ["one autoloop", "autoloops", [{ label: "Club · 9", bank: "Club" }], "Sent as an autoloop to Club · 9. Open SoundSwitch to play it."],
    ["autoloops in one bank", "autoloops", [{ label: "a", bank: "Club" }, { label: "b", bank: "Club" }], "Sent 2 autoloops to Club. Open SoundSwitch to play them."],
    ["an autoloop slot the list lacks", "autoloops", [{ label: "", bank: null }], "Sent 1 autoloops. Open SoundSwitch to play them."],
  ])("the message after sending %s", (_, kind, slots, expected) => {
    expect(sentMessage(kind, slots)).toBe(expected);
  });

  it("remembers the item's own record, else the first item's that has one, undone or not", () => {
    const items = [{ id: "a" }, { id: "b", sent: sent(3, { undone: true }) }, { id: "c", sent: sent(4) }];
    expect(rememberedSent(items, "c")).toEqual(sent(4));
    expect(rememberedSent(items, "a")).toEqual(sent(3, { undone: true }));
    expect(rememberedSent(items, null)).toEqual(sent(3, { undone: true }));
    expect(rememberedSent([{ id: "a" }], "a")).toBeNull();
  });
});

describe("the project a send goes to", () => {
  const listed = (path: string, exists = true) => ({ path, exists, listed: true });
  it.each<[string, Parameters<typeof chooseProject>, string | null]>([
    ["the user's choice", [[listed("/a"), listed("/b")], "/b", "/a"], "/b"],
    ["the remembered project when SoundSwitch lists it", [[listed("/a"), listed("/b")], null, "/b"], "/b"],
    ["the first existing one", [[listed("/a", false), listed("/b")], null, null], "/b"],
    ["a remembered project SoundSwitch does not list is never chosen by itself", [[listed("/a"), { path: "/old", exists: true, listed: false }], null, "/old"], "/a"],
    ["... but the user can choose it", [[listed("/a"), { path: "/old", exists: true, listed: false }], "/old", "/old"], "/old"],
    ["none while the list is unknown", [null, "/a", "/a"], null],
    ["none when nothing exists", [[listed("/a", false)], null, null], null],
  ])("%s", (_, args, expected) => {
    expect(chooseProject(...args)).toBe(expected);
  });
});

const scene = (id: string, record?: SentRecord): Scene => ({ id, name: id, lights: [], fadeIn: 0, fadeOut: 0, ...(record ? { sent: record } : {}) });
const loop = (id: string, record?: SentRecord): Autoloop => ({ id, name: id, bars: 16, steps: [], ...(record ? { sent: record } : {}) });

describe("what a send and an undo write into the show", () => {
  const show: ShowDocument = {
    ...newShow(0),
    scenes: [scene("a", sent(33, { fingerprint: "1" })), scene("b"), scene("c", sent(34, { project: "/other" }))],
    readyMade: [{ id: "ready/dinner", hidden: true }],
    autoloops: [loop("l1", sent(5, { venue: "venue-b" })), loop("l2")],
  };

  it("records each sent scene, drops the record of a scene whose slot another took, and keeps other projects'", () => {
    const next = applyLookSends(show, new Map([["b", sent(33, { fingerprint: "2" })], ["ready/dinner", sent(35, { fingerprint: "3" })]]));
    expect(next.scenes!.map((s) => s.sent ?? null)).toEqual([null, sent(33, { fingerprint: "2" }), sent(34, { project: "/other" })]);
    expect(next.readyMade).toEqual([{ id: "ready/dinner", sent: sent(35, { fingerprint: "3" }), hidden: true }]);
    expect(applyLookSends(show, new Map([["a", sent(33, { fingerprint: "1" })]]))).toBe(show);
    // A ready-made scene without an entry gets one.
    expect(applyLookSends(show, new Map([["ready/toasts", sent(36)]])).readyMade).toEqual([{ id: "ready/dinner", hidden: true }, { id: "ready/toasts", sent: sent(36) }]);
  });

  it("matches autoloop slots on project and slot alone", () => {
    const next = applyAutoloopSends(show, new Map([["l2", sent(5, { fingerprint: "x" })]]));
    expect(next.autoloops!.map((l) => l.sent ?? null)).toEqual([null, sent(5, { fingerprint: "x" })]);
    expect(next.readyMadeLoops).toBeUndefined();
  });

  it("marks undone records without their fingerprint, in this project only", () => {
    let next = markLooksUndone(show, P, [{ venue: V, slot: 33, name: "a" }, { venue: V, slot: 34, name: "c" }]);
    next = markAutoloopsUndone(next, P, [{ venue: "venue-x", slot: 5, name: "l1" }]);
    expect(next.scenes!.map((s) => s.sent ?? null)).toEqual([sent(33, { undone: true }), null, sent(34, { project: "/other" })]);
    expect(next.autoloops![0].sent).toEqual(sent(5, { venue: "venue-b", undone: true }));
    expect(markLooksUndone(next, P, [{ venue: V, slot: 33, name: "a" }])).toBe(next);
  });

  it("go through record: every state of the history changes alike and no undo step is added", () => {
    let state = history.load(show);
    state = history.commit(state, (s) => ({ ...s, haze: 0.7 }), null, false, 1);
    state = history.commit(state, (s) => ({ ...s, haze: 0.2 }), null, false, 5000);
    state = history.undo(state);
    const records = new Map([["b", sent(40, { fingerprint: "9" })]]);
    const after = history.record(state, (s) => applyLookSends(s, records), 9000);
    expect([after.past.length, after.future.length]).toEqual([state.past.length, state.future.length]);
    for (const doc of [...after.past, after.present, ...after.future]) expect(doc.scenes!.find((s) => s.id === "b")!.sent).toEqual(sent(40, { fingerprint: "9" }));
    expect(history.undo(after).present.scenes!.find((s) => s.id === "b")!.sent).toEqual(sent(40, { fingerprint: "9" }));
  });
});

describe("the badge's count", () => {
  const items = [{ id: "a", hasContent: true }, { id: "b", hasContent: false }, { id: "c", hasContent: true }];
  const build = (state: SendStanding["state"] | null, canSend = true) => ({ canSend, standing: state ? st(state, null) : null });
  it.each<[string, { exists: boolean }[] | null, Map<string, ReturnType<typeof build>>, number | null]>([
    ["no project: every item with content", [{ exists: false }], new Map(), 2],
    ["no standing yet", [{ exists: true }], new Map([["a", build(null)]]), null],
    ["the list still unknown", null, new Map(), null],
    ["new and changed items that can be sent", [{ exists: true }], new Map([["a", build("new")], ["b", build("changed", false)], ["c", build("sent")]]), 1],
  ])("%s", (_, projects, builds, expected) => {
    expect(toSendCount(items, projects, builds)).toBe(expected);
  });
});

describe("sendErrorText", () => {
  const own = (kind: string) => ({ kind, message: `native: ${kind}` });
  // Every code a send, an undo or a slot listing can give.
  it.each<[string, string, string]>([
    ["soundswitch-running", "Quit SoundSwitch to send: it would save over what lumvik sends.", "Quit SoundSwitch to send: it would save over what lumvik sends."],
    ["slot-taken", "One of those slots holds a Static Look now. The scenes moved to the next empty slots; send again.", "One of those autoloops is yours in SoundSwitch now, so lumvik kept it. Nothing was changed; choose another slot."],
    ["unknown-version", "This project is from a SoundSwitch version lumvik doesn’t know yet.", "="],
    ["no-slots", "SoundSwitch hasn’t saved this venue’s Banks 2–4 yet. In SoundSwitch, add a Static Look to Bank 2, quit SoundSwitch and send again.", "="],
    ["slots", "This venue has a Static Look lumvik can’t read yet. Nothing was changed.", "="],
    ["empty-slot-not-known", "lumvik can’t fill one of those empty slots yet. Nothing was changed; in SoundSwitch, Populate Empty Slots fills it first.", "="],
    ["length-differs", "One of those slots holds this autoloop for another venue at another length. Nothing was changed; give it that length, or another slot.", "="],
    ["autoloop-format", "This project has an autoloop lumvik can’t read yet. Nothing was changed.", "="],
    ["tree", "lumvik can’t read this venue’s fixtures yet. Nothing was changed.", "="],
    ["attribute-cues", "lumvik can’t read this project’s attribute cues yet. Nothing was changed.", "="],
    ["invalid", "lumvik couldn’t build that send. Nothing was changed.", "="],
    ["changed-while-sending", "SoundSwitch saved the project while lumvik was sending. Nothing was changed; try again.", "="],
    ["unknown-light", "The venue changed since it was read. Choose it again.", "="],
    ["position-gone", "A Position a scene takes changed in SoundSwitch. Nothing was changed; close this and send again.", "A Position an autoloop takes changed in SoundSwitch. Nothing was changed; close this and send again."],
    ["write-did-not-stick", "The project didn’t keep what lumvik wrote, so lumvik put it back as it was.", "="],
    ["write-failed-restored", "The send failed partway, and lumvik put the project back as it was.", "="],
    ["write-failed-not-restored", "The send failed partway and lumvik couldn’t put the project back as it was. Undo Last Send restores it.", "="],
    ["not-last-send", "That send isn’t the last one any more. Nothing was undone.", "="],
    ...["io", "no-venue", "check", "nothing-to-undo", "backup-missing", "cant-tell-if-running", "positions", "header", "not-a-project", "not-a-file", "too-big", "kept-changing", "changed-since-send"].map(
      (kind): [string, string, string] => [kind, `native: ${kind}`, "="],
    ),
  ])("%s", (kind, scenes, autoloops) => {
    expect(sendErrorText(own(kind), "scenes")).toBe(scenes);
    expect(sendErrorText(own(kind), "autoloops")).toBe(autoloops === "=" ? scenes : autoloops);
  });
});
