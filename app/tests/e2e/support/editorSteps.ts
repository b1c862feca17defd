import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import type { Session } from "./webdriver";

// Steps the editor's end-to-end tests share: the library dialog or Add Objects opened and what
// they add placed as a user does, and a JSON file the program writes waited for.

/** Sets a React-controlled input (found by XPath) as typing would. */
export async function setField(session: Session, xpath: string, value: string): Promise<void> {
  await session.execute(
    `const input = document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, arguments[1]);
     input.dispatchEvent(new Event("input", { bubbles: true }));`,
    xpath,
    value,
  );
}

/** Opens "Add Fixtures…" from the Add menu. */
export async function openAddFixtures(session: Session): Promise<void> {
  await chooseFromAddMenu(session, "Add Fixtures…", ".add-fixtures");
}

/** Opens "Add Object…" from the Add menu. */
export async function openAddObject(session: Session): Promise<void> {
  await chooseFromAddMenu(session, "Add Object…", ".add-objects");
}

/** Chooses an item of the Add menu and waits for the dialog it opens. */
async function chooseFromAddMenu(session: Session, item: string, dialog: string): Promise<void> {
  await session.waitFor(`return !!document.querySelector(".sidebar-head");`, 30_000);
  // The top bar and the sidebar both offer the menu; the one on screen is pressed.
  await session.waitFor(
    `const found = document.evaluate("//button[@aria-haspopup='menu' and @title='Add fixtures or objects']", document, null, XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null);
     for (let i = 0; i < found.snapshotLength; i++) {
       const button = found.snapshotItem(i);
       if (button.getClientRects().length > 0) return button.click(), true;
     }
     return false;`,
  );
  // The sidebar's menu opens partly under the stage in a small window: its item is pressed in the page.
  await session.waitFor(
    `const item = [...document.querySelectorAll("[role=menuitem]")].find((b) => b.textContent.trim() === arguments[0]);
     return item ? (item.click(), true) : false;`,
    10_000,
    item,
  );
  await session.waitFor(`return !!document.querySelector(arguments[0]);`, 10_000, dialog);
}

/**
 * Once the library dialog or Add Objects has handed its items over, clicks the stage (or the
 * floor plan, given as `surface`) where they go: by default left of and below its middle (the
 * floor in front of the booth, clear of the cards in the middle of the stage).
 */
export async function clickStageToPlace(session: Session, fromCentre: [number, number] = [-300, 150], surface = ".viewport-canvas"): Promise<void> {
  await session.waitFor(`return !document.querySelector(".add-fixtures, .add-objects") && !!document.querySelector(".placing-bar");`);
  await session.clickAt(surface, fromCentre[0], fromCentre[1]);
  await session.waitFor(`return !document.querySelector(".placing-bar");`, 15_000);
}

/** The JSON file once `ready` holds for it (read again while it is missing or mid-write). */
export async function waitForJsonFile(path: string, ready: (value: any) => boolean, timeoutMs = 10_000): Promise<any> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    if (existsSync(path)) {
      try {
        const value = JSON.parse(readFileSync(path, "utf8"));
        if (ready(value)) return value;
      } catch {
        // mid-write: read again
      }
    }
    if (Date.now() > deadline) throw new Error(`${path} never held what was expected`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** Puts a show in a fresh home before the program starts, as the active show. */
export function plantShow(home: string, id: string, name: string, show: object): void {
  const shows = join(home, "data", "app.lumvik", "shows");
  mkdirSync(join(shows, id), { recursive: true });
  writeFileSync(join(shows, "index.json"), JSON.stringify({ active: id, shows: [{ id, name }] }));
  writeFileSync(join(shows, id, "show.json"), JSON.stringify({ version: 15, haze: 0.35, updatedAt: "2026-01-01T00:00:00.000Z", ...show }));
}
