import { describe, expect, it } from "vitest";
import { altHeldAfter } from "./useAltHeld";

const stage = { tagName: "CANVAS" } as unknown as EventTarget;
const field = { tagName: "INPUT" } as unknown as EventTarget;
const editable = { tagName: "DIV", isContentEditable: true } as unknown as EventTarget;

describe("holding Alt", () => {
  it.each([
    ["Alt down on the stage", false, { type: "keydown", key: "Alt", target: stage }, true],
    ["Alt down in a field", false, { type: "keydown", key: "Alt", target: field }, false],
    ["Alt down in editable content", false, { type: "keydown", key: "Alt", target: editable }, false],
    ["Alt repeated into a field once held", true, { type: "keydown", key: "Alt", target: field }, true],
    ["another key while held", true, { type: "keydown", key: "m", target: stage }, true],
    ["Alt released", true, { type: "keyup", key: "Alt", target: stage }, false],
    ["the window losing focus", true, { type: "blur" }, false],
  ] as const)("%s", (_name, held, event, after) => {
    expect(altHeldAfter(held, event)).toBe(after);
  });
});
