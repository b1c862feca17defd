import { describe, it } from "vitest";

import { useProgram } from "./support";
import { checkEveryControl } from "./support/interfaceSizes";

// The top bar and the stage's toolbar at every interface size in the editor's smallest window
// (960 × 620): every control visible and taking the X pointer's click.

describe("the top bar and the stage's toolbar at every interface size, in the smallest window", () => {
  const program = useProgram();

  it("keeps every control visible and clickable", () => checkEveryControl(program, 960, 620), 540_000);
});
