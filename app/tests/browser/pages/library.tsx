// A test page: the library dialog on the page's library and the shell double. Before the page
// loads the test may set window.__openRows (how many open-library rows the library lists) and
// window.__showLights (the show's lights); the dialog's adds land in window.__added.
import { useState } from "react";
import { startPage } from "../../../src/pages/startPage";
import { fixtureLibrary } from "../../../src/library/shared";
import { loadUserFixtures } from "../../../src/library/userFixtures";
import { bridge } from "../../../src/base/bridge/bridge";
import type { OpenRow } from "../../../src/library/library";
import { AddFixtures, type AddRequest } from "../../../src/editor/addFixtures/AddFixtures";
import type { ShowFixture } from "../../../src/show/showDocument";

declare global {
  interface Window {
    __openRows?: number;
    __showLights?: ShowFixture[];
    __added?: Array<Omit<AddRequest, "def"> & { id: string }>;
    __closed?: number;
  }
}

const makers = ["Acme", "Beamworks", "Chauvet Lab", "Dazzle"];
function openRows(count: number): OpenRow[] {
  return Array.from({ length: count }, (_, i) => ({
    id: `ofl/m${i % 4}/par-${i}`,
    library: "ofl",
    key: `m${i % 4}/par-${i}`,
    file: `ofl/m${i % 4}`,
    manufacturer: makers[i % 4]!,
    model: `Par ${String(i).padStart(4, "0")}`,
    category: i % 3 === 0 ? "uplight" : "moving-head-wash",
    modes: [["6 channel", 6]],
  }));
}

function Host() {
  const [open, setOpen] = useState(true);
  return (
    <main style={{ height: "100vh" }}>
      <button type="button" id="opener" onClick={() => setOpen(true)}>
        open
      </button>
      {open && (
        <AddFixtures
          lights={window.__showLights ?? []}
          defaultUniverse={0}
          onAdd={({ def, ...rest }) => (window.__added ??= []).push({ id: def.id, ...rest })}
          onClose={() => {
            window.__closed = (window.__closed ?? 0) + 1;
            setOpen(false);
          }}
        />
      )}
    </main>
  );
}

void startPage({
  kind: "editor",
  readUserFixtures: async () => {
    if (window.__openRows) fixtureLibrary.setOpen(openRows(window.__openRows), undefined);
    await loadUserFixtures(() => bridge.listUserFixtures(), fixtureLibrary);
  },
  root: () => <Host />,
});
