// A test page: the SoundSwitch import dialog on the page's library, its services over the
// shell double. The library holds the built-in fixtures and one user fixture linked to the
// "Wash 7" SoundSwitch profile; window.__sendDmx feeds the page's DMX store; the fixtures the
// dialog adds land in window.__imported, and what "Create a Fixture" is seeded with in
// window.__seeds.
import { useState } from "react";
import { startPage } from "../../../src/pages/startPage";
import { fixtureLibrary } from "../../../src/library/shared";
import { parRgb } from "../../../src/library/builtin/pars";
import { dmxStore, encodeDmxFrames } from "../../../src/live/dmxStore";
import { newShow, type ShowFixture } from "../../../src/show/showDocument";
import { ImportDialog } from "../../../src/soundswitch/importDialog/ImportDialog";
import type { FixtureSeed } from "../../../src/soundswitch/importDialog/ProfilePicker";

declare global {
  interface Window {
    __imported?: ShowFixture[][];
    __seeds?: FixtureSeed[];
    __closed?: number;
    __sendDmx?: (portAddress: number, data: number[]) => void;
  }
}

const WASH = "6a0f3c1e-2b4d-4e8f-9a1b-2c3d4e5f6a7b";
const washSeven = {
  ...parRgb,
  id: "user/lumen-wash-seven",
  manufacturer: "Lumen",
  model: "Wash Seven",
  soundswitch: [{ profile: "Wash 7", guid: WASH, modes: { "0": "5ch" } }],
};

window.__sendDmx = (portAddress, data) => dmxStore.apply(encodeDmxFrames([{ portAddress, data }]));

function Host() {
  const [open, setOpen] = useState(true);
  if (!open) return <main />;
  return (
    <ImportDialog
      show={newShow(0)}
      onAdd={(fixtures) => (window.__imported ??= []).push(fixtures)}
      onCreate={(seed) => (window.__seeds ??= []).push(seed)}
      onClose={() => {
        window.__closed = (window.__closed ?? 0) + 1;
        setOpen(false);
      }}
    />
  );
}

void startPage({
  kind: "editor",
  readUserFixtures: async () => {
    fixtureLibrary.setUser([washSeven]);
  },
  root: () => <Host />,
});
