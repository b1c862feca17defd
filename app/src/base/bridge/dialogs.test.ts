import { describe, expect, it } from "vitest";
import { makeDialogs } from "./dialogs";
import type { ShellPort } from "./shellPort";

describe("native dialogs", () => {
  it("asks the shell's dialog operations and gives the path or null", async () => {
    const sent: Array<[string, Record<string, unknown>]> = [];
    const answers: unknown[] = ["/home/dj/rig.gdtf", null, "/home/dj/plan.pdf"];
    const port: ShellPort = {
      invoke: async (cmd, args) => (sent.push([cmd, args]), answers.shift()),
      listen: async () => () => {},
      openChannel: () => null,
    };
    const dialogs = makeDialogs(port);
    const filters = [{ name: "GDTF", extensions: ["gdtf"] }];
    expect(await dialogs.openFile({ filters })).toBe("/home/dj/rig.gdtf");
    expect(await dialogs.chooseFolder("Choose a project")).toBeNull();
    expect(await dialogs.saveFile({ defaultPath: "plan.pdf" })).toBe("/home/dj/plan.pdf");
    expect(sent).toEqual([
      ["plugin:dialog|open", { multiple: false, directory: false, filters }],
      ["plugin:dialog|open", { directory: true, canCreateDirectories: false, title: "Choose a project" }],
      ["plugin:dialog|save", { defaultPath: "plan.pdf" }],
    ]);
  });
});
