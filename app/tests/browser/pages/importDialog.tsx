// A test page: the SoundSwitch import dialog on the page's library, its services over the
// shell double. The library holds the built-in fixtures and one user fixture linked to the
// "Wash 7" SoundSwitch profile; window.__sendDmx feeds the page's DMX store; the fixtures the
// dialog adds land in window.__imported, and the fixtures saved in the editor that "Create a
// Fixture" opens in window.__saved (and the library's user layer).
import { useState } from "react";
import { startPage } from "../../../src/pages/startPage";
import { fixtureLibrary } from "../../../src/library/shared";
import { parRgb } from "../../../src/library/builtin/pars";
import { dmxStore, encodeDmxFrames } from "../../../src/live/dmxStore";
import { newShow, type ShowFixture } from "../../../src/show/showDocument";
import type { FixtureProfile } from "../../../src/library/profile";
import { ImportWithEditor } from "../../../src/soundswitch/importDialog/importSlot";

declare global {
  interface Window {
    __imported?: ShowFixture[][];
    __saved?: FixtureProfile[];
    __closed?: number;
    __sendDmx?: (portAddress: number, data: number[]) => void;
  }
}

const show = newShow(0);
const WASH = "6a0f3c1e-2b4d-4e8f-9a1b-2c3d4e5f6a7b";
const washSeven = {
  ...parRgb,
  id: "user/lumen-wash-seven",
  manufacturer: "Lumen",
  model: "Wash Seven",
  soundswitch: [{ profile: "Wash 7", guid: WASH, modes: { "0": "5ch" } }],
};

window.__sendDmx = (portAddress, data) => dmxStore.apply(encodeDmxFrames([{ portAddress, data }]));

const userFixtures = {
  userCopy: (id: string) => fixtureLibrary.inLayer("user", id),
  async save(def: FixtureProfile) {
    (window.__saved ??= []).push(def);
    fixtureLibrary.setUser([washSeven, ...window.__saved]);
  },
};

function Host() {
  const [open, setOpen] = useState(true);
  if (!open) return <main />;
  return (
    <ImportWithEditor
      show={show}
      userFixtures={userFixtures}
      onAdd={(fixtures) => (window.__imported ??= []).push(fixtures)}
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
