import { describe, expect, it } from "vitest";
import { readPanels } from "./usePanels";

describe("the stored panels", () => {
  it.each<[string | null, { sidebar: boolean; inspector: boolean }]>([
    [null, { sidebar: true, inspector: true }],
    ['{"sidebar":false}', { sidebar: false, inspector: true }],
    ['{"sidebar":0,"inspector":null}', { sidebar: true, inspector: true }],
    ['{"sidebar":false,"inspector":false}', { sidebar: false, inspector: false }],
    ["junk{", { sidebar: true, inspector: true }],
    ["false", { sidebar: true, inspector: true }],
  ])("%s reads as %o", (text, panels) => {
    expect(readPanels(text)).toEqual(panels);
  });
});
