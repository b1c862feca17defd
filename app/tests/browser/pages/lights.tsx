// A test page: the lights panel on the page's library and DMX store, with a host that keeps
// the selection like the editor does. The test drives it through window.__lights and reads
// how often the panel rendered from window.__renders.
import { Profiler, useEffect, useState } from "react";
import { startPage } from "../../../src/pages/startPage";
import { dmxStore, encodeDmxFrames } from "../../../src/live/dmxStore";
import { LightsPanel } from "../../../src/editor/lights/LightsPanel";
import type { ShowFixture } from "../../../src/show/showDocument";

declare global {
  interface Window {
    __lights?: {
      set(lights: ShowFixture[]): void;
      select(id: string | null): void;
      feed(portAddress: number, values: number[]): void;
      selection(): { primary: string | null; also: string[] };
      renamed: Array<[string, string]>;
    };
    __renders?: number;
  }
}

const light = (id: string, name: string, fixtureId: string, modeId: string, universe: number, address: number): ShowFixture => ({
  id, name, fixtureId, modeId, universe, address, position: [0, 0, 0], rotation: [0, 0, 0],
});

const startingLights: ShowFixture[] = [
  light("u2", "Uplight 2", "generic/par-rgb", "3ch", 0, 4),
  light("u1", "Uplight 1", "generic/par-rgb", "3ch", 0, 1),
  light("x1", "Lost 1", "user/gone-1234", "m", 0, 40),
  light("s1", "Spot 1", "generic/spot", "14ch", 0, 10),
];

function Host() {
  const [lights, setLights] = useState(startingLights);
  const [selection, setSelection] = useState<{ primary: string | null; also: string[] }>({ primary: null, also: [] });
  useEffect(() => {
    window.__lights = {
      set: setLights,
      select: (id) => setSelection({ primary: id, also: [] }),
      feed: (portAddress, values) => dmxStore.apply(encodeDmxFrames([{ portAddress, data: values }])),
      selection: () => selection,
      renamed: window.__lights?.renamed ?? [],
    };
  });
  return (
    <main style={{ width: 360, padding: 8, background: "var(--panel)" }}>
      <Profiler id="lights" onRender={() => (window.__renders = (window.__renders ?? 0) + 1)}>
        <LightsPanel
          lights={lights}
          filter=""
          selectedId={selection.primary}
          alsoSelected={selection.also}
          onSelect={(id) => setSelection({ primary: id, also: [] })}
          onSelectRange={(ids) => setSelection({ primary: ids[0] ?? null, also: ids.slice(1) })}
          onToggleSelect={() => {}}
          onRename={(id, name) => {
            window.__lights?.renamed.push([id, name]);
            setLights((held) => held.map((l) => (l.id === id ? { ...l, name } : l)));
          }}
          onHover={() => {}}
          onContextMenu={() => {}}
          onToggle={() => {}}
          onUpdateFixture={() => {}}
          onKeepFixture={() => {}}
        />
      </Profiler>
    </main>
  );
}

void startPage({ kind: "editor", root: () => <Host /> });
