import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { describe, expect, it } from "vitest";

import { useProgram, waitForJsonFile, xScreen, type XScreen } from "./support";

// The sidebar's Objects tab in the real program, driven with the X server's own pointer and
// keys: a show with a booth, a round table, a chair and a truss lists them by kind; a click
// selects, a Ctrl-click adds to the selection, a double-click renames, the row's buttons hide
// and lock, the right-click menu duplicates, the filter narrows, and an empty show says so.

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));
const showFile = (home: string) => join(home, "data", "app.lumvik", "shows", "hall", "show.json");
type SavedObject = { id: string; kind: string; name?: string; hidden?: boolean; locked?: boolean };
type Saved = { objects?: SavedObject[] };

const object = (id: string, kind: string, x: number, params: Record<string, unknown> = {}) => ({ id, kind, ref: "generic", position: [x, 0, 0], rotation: [0, 0, 0], params });

function plant(home: string): void {
  const folder = join(home, "data", "app.lumvik", "shows", "hall");
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(home, "data", "app.lumvik", "shows", "index.json"), JSON.stringify({ active: "hall", shows: [{ id: "hall", name: "Hall" }] }));
  const show = {
    version: 15,
    fixtures: [],
    haze: 0.2,
    updatedAt: "2026-01-01T00:00:00.000Z",
    objects: [
      object("booth", "booth", 0, { model: "generic/wedding-booth", color: "black" }),
      object("table", "table", -3, { chairs: 8 }),
      object("chair", "chair", 3),
      object("truss", "truss", 0, { width: 3 }),
    ],
  };
  writeFileSync(join(folder, "show.json"), JSON.stringify(show));
}

const row = (id: string) => `.object-row[data-id="${id}"]`;

describe("the Objects tab", () => {
  const program = useProgram(undefined, { prepare: plant });
  let screen: XScreen;
  const saved = (ready: (show: Saved) => boolean) => waitForJsonFile(showFile(program.home), ready, 15_000) as Promise<Saved>;
  const rows = () =>
    program.session.execute<{ id: string; name: string; selected: boolean }[]>(
      `return [...document.querySelectorAll(".object-row")].map((r) => ({ id: r.dataset.id, name: r.querySelector(".object-name")?.textContent ?? "", selected: r.getAttribute("aria-selected") === "true" }));`,
    );

  it("lists the show's objects by kind, and a click, a Ctrl-click and the filter work on them", async () => {
    const { session } = program;
    await session.waitFor(`return !!document.querySelector(".sidebar-tabs") && !!document.querySelector(".editor-stage");`, 120_000);
    screen = await xScreen(session);
    await screen.clickUntil(`//button[@role='tab' and normalize-space(.)='Objects']`, `return document.querySelectorAll(".object-row").length === 4;`);
    expect(await session.execute(`return [...document.querySelectorAll(".objects-group-label")].map((l) => l.textContent);`)).toEqual([
      "Tables and seating",
      "Truss",
      "DJ booths",
    ]);
    expect((await rows()).map((r) => r.name)).toEqual(["Round table", "Chair", "Goalpost truss", "DJ booth"]);

    await screen.click(row("table"));
    await session.waitFor(`return document.querySelector(arguments[0])?.getAttribute("aria-selected") === "true";`, 5_000, row("table"));
    await screen.click(row("booth"), { hold: ["ctrl"] });
    await session.waitFor(`return document.querySelectorAll('.object-row[aria-selected="true"]').length === 2;`, 5_000);
    expect((await rows()).filter((r) => r.selected).map((r) => r.id)).toEqual(["table", "booth"]);

    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, "objects-list.png"), screen.screenshot());

    await screen.click(".sidebar-filter");
    screen.type("boo");
    await session.waitFor(`return document.querySelectorAll(".object-row").length === 1;`, 5_000);
    screen.type("x");
    await session.waitFor(`return document.querySelector(".list-empty")?.textContent === "No matches.";`, 5_000);
    screen.key("Escape");
    await session.waitFor(`return document.querySelectorAll(".object-row").length === 4;`, 5_000);
  });

  it("renames with a double-click, hides and locks with the row's buttons, duplicates from its menu", async () => {
    const { session } = program;
    await screen.click(`${row("booth")} .object-name`, { count: 2 });
    await session.waitFor(`return document.activeElement?.classList.contains("rename-box");`, 5_000);
    screen.type("Main booth");
    screen.key("Return");
    await saved((show) => show.objects?.find((o) => o.id === "booth")?.name === "Main booth");
    expect((await rows()).find((r) => r.id === "booth")?.name).toBe("Main booth");

    await screen.click(`${row("table")} button[aria-label="Hide Round table"]`);
    await screen.click(`${row("table")} button[aria-label="Lock Round table"]`);
    const flagged = await saved((show) => !!show.objects?.find((o) => o.id === "table" && o.hidden && o.locked));
    expect(flagged.objects?.find((o) => o.id === "table")).toMatchObject({ hidden: true, locked: true });
    expect(await session.execute(`return [...document.querySelectorAll(arguments[0] + " .tag")].map((t) => t.textContent);`, row("table"))).toEqual(["Hidden", "Locked"]);

    // The native menu at the pointer: Hide Object, Lock Position, then Duplicate.
    await screen.click(row("chair"), { button: 3 });
    await session.waitFor(`return document.querySelector(arguments[0])?.getAttribute("aria-selected") === "true";`, 5_000, row("chair"));
    await new Promise((resolve) => setTimeout(resolve, 600));
    screen.key("Down", "Down", "Down", "Return");
    const duplicated = await saved((show) => (show.objects ?? []).filter((o) => o.kind === "chair").length === 2);
    expect(duplicated.objects?.filter((o) => o.kind === "chair")).toHaveLength(2);
    await session.waitFor(`return document.querySelectorAll(".object-row").length === 5;`, 5_000);
  });

  it("says so when the show has no objects left", async () => {
    const { session } = program;
    // A locked object can't be deleted: the table is unlocked first.
    await screen.click(`${row("table")} button[aria-label="Unlock Round table"]`);
    await saved((show) => !show.objects?.find((o) => o.id === "table")?.locked);
    // Select every row (the first by a click, the rest Ctrl-clicked) and delete them with the key.
    const ids = (await rows()).map((r) => r.id);
    await screen.click(`${row(ids[0]!)} .object-name`);
    for (const id of ids.slice(1)) await screen.click(`${row(id)} .object-name`, { hold: ["ctrl"] });
    await session.waitFor(`return document.querySelectorAll('.object-row[aria-selected="true"]').length === arguments[0];`, 5_000, ids.length);
    screen.key("Delete");
    await session.waitFor(`return document.querySelector(".list-empty")?.textContent === "No objects yet.";`, 10_000);
    await saved((show) => (show.objects ?? []).length === 0);
  });
});
