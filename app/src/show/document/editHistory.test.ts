import { describe, expect, it } from "vitest";
import * as h from "./editHistory";
import { newShow, type ShowDocument } from "../showDocument";

const T0 = Date.parse("2026-01-01T00:00:00.000Z");
const start = newShow(T0);

const setHaze = (haze: number): h.ShowChange => (s) => (s.haze === haze ? s : { ...s, haze });
const addFixture = (id: string): h.ShowChange => (s) => ({
  ...s,
  fixtures: [...s.fixtures, { id, name: id, fixtureId: "generic/par", modeId: "3ch", universe: 0, address: 1, position: [0, 0, 0], rotation: [0, 0, 0] }],
});
const moveFixture = (id: string, x: number): h.ShowChange => (s) => ({
  ...s,
  fixtures: s.fixtures.map((f) => (f.id === id ? { ...f, position: [x, 0, 0] } : f)),
});

describe("edit history", () => {
  it("undoes and redoes a table of edits back to the exact documents", () => {
    const edits: [h.ShowChange, string | null][] = [
      [addFixture("a"), null],
      [setHaze(0.8), "haze"],
      [addFixture("b"), null],
      [moveFixture("a", 2), "move"],
      [setHaze(0.1), null],
    ];
    let state = h.load(start);
    const documents: ShowDocument[] = [state.present];
    edits.forEach(([change, key], i) => {
      // Far enough apart that nothing merges.
      state = h.commit(state, change, key, false, T0 + (i + 1) * 5000);
      documents.push(state.present);
    });
    expect(state.past).toHaveLength(5);
    for (let i = documents.length - 2; i >= 0; i--) {
      state = h.undo(state);
      expect(state.present).toBe(documents[i]);
    }
    expect(h.undo(state)).toBe(state);
    for (let i = 1; i < documents.length; i++) {
      state = h.redo(state);
      expect(state.present).toBe(documents[i]);
    }
    expect(h.redo(state)).toBe(state);
    // Redone documents keep the time of their change.
    expect(state.present.updatedAt).toBe(new Date(T0 + 25000).toISOString());
  });

  it("makes nothing of a change that changes nothing", () => {
    const state = h.load(start);
    expect(h.commit(state, (s) => s, null, false, T0)).toBe(state);
    expect(h.commit(state, setHaze(start.haze), "k", true, T0)).toBe(state);
  });

  it.each([
    ["a drag (gesture) merges whatever the time", "move", true, 5000, 1],
    ["same key within 1200 ms merges", "move", false, 1000, 1],
    ["same key 1.3 s apart makes two steps", "move", false, 1300, 2],
    ["no key never merges", null, true, 10, 2],
  ])("%s", (_name, key, gesture, gap, steps) => {
    let state = h.load(start);
    state = h.commit(state, addFixture("a"), null, false, T0);
    const base = state.past.length;
    state = h.commit(state, moveFixture("a", 1), key, gesture, T0 + 10_000);
    state = h.commit(state, moveFixture("a", 2), key, gesture, T0 + 10_000 + gap);
    expect(state.past.length - base).toBe(steps);
  });

  it("keeps at most 100 undo steps", () => {
    let state = h.load(start);
    for (let i = 0; i < 150; i++) state = h.commit(state, setHaze(i / 200), null, false, T0 + i);
    expect(state.past).toHaveLength(100);
    expect(state.past[0].haze).toBe(49 / 200);
  });

  it("applies a trial as one step and throws a discarded one away", () => {
    let state = h.commit(h.load(start), addFixture("a"), null, false, T0);
    const before = state.present;
    state = h.tryChange(state, moveFixture("a", 1), T0 + 1);
    for (let i = 2; i <= 4; i++) state = h.commit(state, moveFixture("a", i), null, false, T0 + i * 5000);
    expect(h.savedDocument(state)).toBe(before); // a trial is never saved
    const tried = state.present;

    const applied = h.apply(state);
    expect(applied.trial).toBeUndefined();
    expect(applied.present).toBe(tried);
    expect(h.savedDocument(applied)).toBe(tried);
    expect(h.undo(applied).present).toBe(before);

    const discarded = h.discard(state);
    expect(discarded.present).toBe(before);
    expect(discarded.past).toEqual(state.past.slice(0, state.trial!.pastLength));
  });

  it("ends a trial when undo reaches its start", () => {
    let state = h.commit(h.load(start), addFixture("a"), null, false, T0);
    const before = state.present;
    state = h.tryChange(state, moveFixture("a", 1), T0 + 1);
    state = h.undo(state);
    expect(state.trial).toBeUndefined();
    expect(state.present).toBe(before);
    expect(state.future).toEqual([]);
  });

  it("records a change across the whole history without an undo step", () => {
    let state = h.load(start);
    state = h.commit(state, addFixture("a"), null, false, T0);
    state = h.commit(state, setHaze(0.9), null, false, T0 + 5000);
    state = h.undo(state);
    const recorded = h.record(state, (s) => ({ ...s, space: "tent" }), T0 + 9000);
    expect(recorded.past.length).toBe(state.past.length);
    expect([recorded.present, ...recorded.past, ...recorded.future].every((d) => d.space === "tent")).toBe(true);
    expect(h.record(recorded, (s) => s, T0)).toBe(recorded);
  });
});
