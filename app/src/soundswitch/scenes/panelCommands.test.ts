import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { EditorContext } from "../../slots/editorSlots";
import type { ShowDocument } from "../../show/showDocument";
import { mergeReadyMadeScenes } from "../readyMade/readyMadeEntries";
import type { Scene } from "../../show/sceneRecords/records";
import { ScenesCommands, type ListedItems } from "./panelCommands";
import { sceneSession } from "./sceneSession";

// The Scenes tab's commands on a show held in memory, the way the editor's document holds it.
function harness(show: Partial<ShowDocument>, builtReady: Scene[] = [], picked: string[] = []) {
  const held = { show: { version: 15, fixtures: [], haze: 0, updatedAt: "", ...show } as unknown as ShowDocument, steps: 0 };
  const context = {
    document: {
      get show() {
        return held.show;
      },
      commit: (change: (s: ShowDocument) => ShowDocument) => {
        const next = change(held.show);
        if (next !== held.show) held.steps++;
        held.show = next;
      },
    },
    selection: { primary: picked[0] ?? null, also: picked.slice(1) },
    select: vi.fn(),
    selectRange: vi.fn(),
    showToast: vi.fn(),
  } as unknown as EditorContext;
  const items = (): ListedItems => ({
    scenes: { own: held.show.scenes ?? [], readyMade: mergeReadyMadeScenes(builtReady, held.show.readyMade, held.show.fixtures) },
    loops: { own: held.show.autoloops ?? [], readyMade: [] },
  });
  const commands = () => new ScenesCommands(context, items(), null);
  return { held, context, commands };
}

const fixture = (id: string) => ({ id, name: id, fixtureId: "generic/par-rgb", modeId: "3ch", universe: 0, address: 1, position: [0, 0, 0], rotation: [0, 0, 0] });
const rainbow: Scene = { id: "ready/party-rainbow", name: "Party: Rainbow", lights: [{ fixtureId: "a", intensity: 1, color: [255, 0, 0], strobe: null, point: null, position: null, movement: null, attributes: null }], fadeIn: 0, fadeOut: 0 };

describe("the Scenes tab's commands", () => {
  beforeEach(() => {
    sceneSession.close();
    // Key labels read the page's platform mark: this is not a Mac.
    vi.stubGlobal("document", { documentElement: { dataset: { platform: "other" } } });
  });
  afterEach(() => vi.unstubAllGlobals());

  it("duplicates a ready-made scene twice into numbered own copies, opening each", () => {
    const { held, commands } = harness({ fixtures: [fixture("a")] as never }, [rainbow]);
    commands().duplicate("scenes", rainbow.id);
    commands().duplicate("scenes", rainbow.id);
    expect(held.show.scenes!.map((s) => s.name)).toEqual(["Party: Rainbow 2", "Party: Rainbow 3"]);
    expect(held.show.scenes![1].lights).toEqual(rainbow.lights);
    expect(sceneSession.snapshot().open).toEqual({ kind: "scene", id: held.show.scenes![1].id });
  });

  it("names new items by their count, with the picked fixtures lit white at full", () => {
    const { held, commands, context } = harness({ fixtures: [fixture("a"), fixture("b")] as never, scenes: [{ id: "x", name: "Mine", lights: [], fadeIn: 0, fadeOut: 0 }] }, [], ["b"]);
    commands().newItem("scenes");
    const made = held.show.scenes![1];
    expect(made.name).toBe("Scene 2");
    expect(made.lights.map((l) => [l.fixtureId, l.intensity, l.color])).toEqual([["b", 1, [255, 255, 255]]]);
    commands().newItem("autoloops");
    const loop = held.show.autoloops![0];
    expect([loop.name, loop.bars, loop.steps.length, loop.steps[0].lights.map((l) => l.fixtureId)]).toEqual(["Autoloop 1", 16, 1, ["b"]]);
    // Opening an autoloop clears the stage selection.
    expect(context.select).toHaveBeenLastCalledWith(null);
  });

  it("deletes only own items, closes the open one and says how to undo", () => {
    const { held, commands, context } = harness({ scenes: [{ id: "x", name: "Mine", lights: [], fadeIn: 0, fadeOut: 0 }] }, [rainbow]);
    commands().open("scenes", "x");
    commands().remove("scenes", rainbow.id);
    expect(held.steps).toBe(0);
    commands().remove("scenes", "x");
    expect(held.show.scenes).toEqual([]);
    expect(sceneSession.snapshot().open).toBeNull();
    expect(context.showToast).toHaveBeenCalledWith("Removed Mine. Undo with Ctrl+Z.");
  });

  it("renames own items only, never to a blank name", () => {
    const { held, commands } = harness({ scenes: [{ id: "x", name: "Mine", lights: [], fadeIn: 0, fadeOut: 0 }] }, [rainbow]);
    commands().rename("scenes", "x", "  ");
    commands().rename("scenes", rainbow.id, "Theirs");
    expect(held.steps).toBe(0);
    commands().rename("scenes", "x", " Ours ");
    expect(held.show.scenes![0].name).toBe("Ours");
  });

  it("offers Restore on a ready-made item only once it is edited, and hides it", () => {
    const { held, commands } = harness({ fixtures: [fixture("a")] as never }, [rainbow]);
    const menu = commands().menu("scenes", rainbow.id, () => {})!;
    expect(menu.items).toContainEqual({ id: "restore", label: "Restore", enabled: false });
    expect(menu.items.some((i) => i !== "separator" && i.id === "delete")).toBe(false);
    menu.pick("hide");
    expect(held.show.readyMade).toEqual([{ id: rainbow.id, hidden: true }]);
  });
});
