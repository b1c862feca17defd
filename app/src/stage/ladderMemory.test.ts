import { describe, expect, it } from "vitest";
import { ladderFrom, type Rung } from "../render/qualityLadder";
import { LADDER_KEY, ladderMemory } from "./ladderMemory";

const TOP: Rung = { ratio: 1, bloom: 1, mirror: false, air: "full", closedBeams: false, roomLights: true, simpleShapes: false, label: "" };
const rungs = ladderFrom(TOP, "software");

function storage(initial: Record<string, string> = {}, refuse = false): Storage {
  const items = new Map(Object.entries(initial));
  return {
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => {
      if (refuse) throw new Error("quota");
      items.set(key, value);
    },
  } as Storage;
}

describe("the stage ladder's memory", () => {
  it("keeps a level per quality for the renderer and ladder it was judged on", () => {
    const held = storage();
    const memory = ladderMemory("llvmpipe", held);
    expect(memory.kept("standard", rungs)).toBeNull();
    memory.settled("standard", rungs, { level: 4, restAbove: 9600, roomAbove: 64 });
    memory.settled("max", rungs, { level: 7, restAbove: 600 });
    expect(ladderMemory("llvmpipe", held).kept("standard", rungs)).toEqual({ level: 4, restAbove: 9600, roomAbove: 64 });
    expect(ladderMemory("llvmpipe", held).kept("max", rungs)).toEqual({ level: 7, restAbove: 600 });
    // Another renderer, or a ladder of another length, starts afresh and then keeps its own.
    expect(ladderMemory("a GPU", held).kept("standard", rungs)).toBeNull();
    expect(ladderMemory("llvmpipe", held).kept("standard", rungs.slice(0, 5))).toBeNull();
    ladderMemory("a GPU", held).settled("standard", rungs, { level: 1, restAbove: 600 });
    expect(ladderMemory("a GPU", held).kept("max", rungs)).toBeNull();
  });

  it.each([
    ["not JSON", "{"],
    ["not an object", "3"],
    ["no levels", JSON.stringify({ renderer: "llvmpipe", rungs: rungs.length })],
    ["a level past the ladder", JSON.stringify({ renderer: "llvmpipe", rungs: rungs.length, levels: { standard: rungs.length } })],
    ["a level not a whole number", JSON.stringify({ renderer: "llvmpipe", rungs: rungs.length, levels: { standard: 1.5 } })],
  ])("takes a damaged record (%s) as nothing kept", (_, stored) => {
    const memory = ladderMemory("llvmpipe", storage({ [LADDER_KEY]: stored }));
    expect(memory.kept("standard", rungs)).toBeNull();
  });

  it.each([
    ["kept before the rests and rooms were", {}],
    ["with a room that is not a count", { restsAbove: { standard: 600 }, roomsAbove: { standard: -4 } }],
    ["with rooms that are not a record", { restsAbove: { standard: 600 }, roomsAbove: "x" }],
  ])("reads a record %s as no rest or room of its own", (_, extra) => {
    const stored = JSON.stringify({ renderer: "llvmpipe", rungs: rungs.length, levels: { standard: 3 }, ...extra });
    const restAbove = "restsAbove" in extra ? 600 : 0;
    expect(ladderMemory("llvmpipe", storage({ [LADDER_KEY]: stored })).kept("standard", rungs)).toEqual({ level: 3, restAbove });
  });

  it("changes nothing when storage refuses or is missing", () => {
    expect(() => ladderMemory("llvmpipe", storage({}, true)).settled("standard", rungs, { level: 2, restAbove: 600 })).not.toThrow();
    const none = ladderMemory("llvmpipe", undefined);
    none.settled("standard", rungs, { level: 2, restAbove: 600 });
    expect(none.kept("standard", rungs)).toBeNull();
  });
});
