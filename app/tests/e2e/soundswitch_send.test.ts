import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

import { generateProject, invoke, useProgram } from "./support";

// A DJ sends a scene from the Scenes tab of the real program into the home's default
// SoundSwitch project (written by the project generator): one RGB par patched at 1/1 in
// both the show and the project's venue. The scene lands as a Static Look; "Undo Last Send"
// then puts every file of the project folder back byte for byte.

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));
const dialog = `//div[@role='dialog' and @aria-label='Send to SoundSwitch']`;
const footButton = (text: string) => `${dialog}//footer[contains(@class,'send-foot')]//button[starts-with(normalize-space(.),'${text}')]`;

const PAR = "5e1d0c2b-7a4f-4b3e-9c8d-1a2b3c4d5e6f";
const VENUE = "c0ffee00-1234-4abc-9def-0123456789ab";
const description = {
  ssproj: { id: "e2e-send", version: { major: 2, minor: 11 } },
  venueFile: {
    profiles: [
      {
        id: PAR,
        name: "RGB par",
        manufacturer: "Generic",
        modes: [{ name: "3 Channel", channels: 3, cells: [{ name: "Par", attributes: [{ id: 1, name: "Red", channel: 0, ranges: [{ from: 0, to: 255, action: 1, name: "Red" }] }] }] }],
      },
    ],
    venues: [{ id: VENUE, name: "Ballroom", lights: [{ name: "Par", node: 10, profile: PAR, mode: 0, channel: 0, category: 2 }], lookSlots: { firstRun: true } }],
  },
};

const show = {
  version: 15,
  haze: 0.3,
  updatedAt: "2026-01-01T00:00:00.000Z",
  roomLight: 0,
  fixtures: [{ id: "par", name: "Par", fixtureId: "generic/par-rgb", modeId: "3ch", universe: 0, address: 1, position: [0, 3.2, -1.5], rotation: [0, 0, 0], placement: "hanging" }],
  scenes: [
    {
      id: "red",
      name: "Red",
      lights: [{ fixtureId: "par", intensity: 1, color: [255, 0, 0], strobe: null, point: null, position: null, movement: null, attributes: null }],
      fadeIn: 0,
      fadeOut: 0,
    },
  ],
};

/** Every file below the folder, by its path inside it, to its SHA-256. */
function digests(folder: string): Record<string, string> {
  const out: Record<string, string> = {};
  for (const entry of readdirSync(folder, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const path = join(entry.parentPath, entry.name);
    out[relative(folder, path)] = createHash("sha256").update(readFileSync(path)).digest("hex");
  }
  return out;
}

describe("sending a scene to SoundSwitch in the real program", () => {
  const projectFolder = (home: string) => join(home, "Music", "SoundSwitch", "default.ssproj");
  const program = useProgram(undefined, { prepare: (home) => generateProject(projectFolder(home), description) });
  const session = () => program.session;
  const shot = async (name: string) => {
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, `e2e-soundswitch-send-${name}.png`), await session().screenshot());
  };
  const waitForText = (xpath: string, text: string, timeoutMs = 20_000) =>
    session().waitFor<string>(
      `const n = document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
       const t = n?.textContent ?? ""; return t.includes(arguments[1]) && t;`,
      timeoutMs,
      xpath,
      text,
    );
  const ownSlots = async () =>
    ((await invoke(session(), "soundswitch_look_slots", { path: projectFolder(program.home), venue: VENUE })).ok as Array<{ number: number; own: boolean }>)
      .filter((s) => s.own)
      .map((s) => s.number);

  it("sends one scene as a Static Look, then undoes it and leaves the project as it was", async () => {
    const project = projectFolder(program.home);
    await session().waitFor(`return document.getElementById("root")?.childElementCount > 0;`, 20_000);
    const created = await invoke(session(), "create_show", { name: "Send check", stage: null });
    expect((created.ok as { activeShow: string }).activeShow).toBe("send-check");
    expect(await invoke(session(), "save_show", { id: "send-check", show })).toEqual({ ok: null });
    await session().reload();
    await session().waitFor(`const s = document.querySelector(".editor-stage"); return s && s.dataset.show === "send-check" && s.dataset.fixtures === "1";`, 30_000);
    const before = digests(project);
    expect(Object.keys(before)).toContain("SoundSwitchVenues.bin");

    await session().click(`//button[@role='tab' and normalize-space(.)='Scenes']`);
    await session().click(`.scenes-send`);
    await session().waitFor(`return !!document.querySelector("[role=dialog][aria-label='Send to SoundSwitch'] .send-row[data-id='red']");`, 20_000);
    await waitForText(`${dialog}//*[contains(@class,'send-running')]`, "SoundSwitch is closed");
    await session().click(`${dialog}//div[@role='group' and @aria-label='Tick']//button[normalize-space(.)='None']`);
    await session().click(`${dialog}//*[contains(@class,'send-row') and @data-id='red']//input`);
    await waitForText(`${dialog}//footer[contains(@class,'send-foot')]//button[contains(@class,'primary')]`, "Send 1 scene");
    await session().waitFor(`return document.querySelector(".send-foot button.primary")?.disabled === false;`, 20_000);
    // The row says where the scene lands; the message after the send names the same slot.
    const where = await waitForText(`${dialog}//*[contains(@class,'send-row') and @data-id='red']//*[contains(@class,'send-where')]/span`, "→ ");
    const landing = where.replace("→ ", "");
    await shot("ticked");

    await session().click(`${dialog}//footer[contains(@class,'send-foot')]//button[contains(@class,'primary')]`);
    await waitForText(`${dialog}//*[contains(@class,'send-message')]`, `Sent as a Static Look to ${landing}. Open SoundSwitch to play it.`);
    await shot("sent");
    // The show keeps the scene's record: the row stands as sent, until the undo.
    await waitForText(`${dialog}//*[contains(@class,'send-row') and @data-id='red']//*[contains(@class,'send-standing')]`, "Sent");
    const sent = digests(project);
    expect(Object.keys(sent).sort()).toEqual(Object.keys(before).sort());
    expect(sent["SoundSwitchVenues.bin"]).not.toBe(before["SoundSwitchVenues.bin"]);
    expect(await ownSlots()).toHaveLength(1);

    await waitForText(footButton("Undo Last Send"), "“Red”");
    await session().waitFor(`const b = [...document.querySelectorAll(".send-foot button")].find((b) => b.textContent.startsWith("Undo Last Send")); return b && !b.disabled;`, 20_000);
    await session().click(footButton("Undo Last Send"));
    await waitForText(`${dialog}//*[contains(@class,'send-message')]`, "The send is undone.");
    await shot("undone");
    await waitForText(`${dialog}//*[contains(@class,'send-row') and @data-id='red']//*[contains(@class,'send-standing')]`, "New");
    expect(digests(project)).toEqual(before);
    expect(await ownSlots()).toEqual([]);
  });
});
