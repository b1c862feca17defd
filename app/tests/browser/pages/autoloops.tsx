// A test page: the autoloop editor over a small show, with a host that keeps the autoloop
// and shows it in the page's autoloop player. The test reads the stored autoloop and every
// change's merge key from window.__loops, and drives the player through it.
import { useEffect, useState } from "react";
import { flushSync } from "react-dom";
import { startPage } from "../../../src/pages/startPage";
import { fixtureLibrary } from "../../../src/library/shared";
import { autoloopPlayer } from "../../../src/soundswitch/players/pagePlayers";
import { AutoloopEditor } from "../../../src/soundswitch/autoloops/AutoloopEditor";
import { NO_READ } from "../../../src/soundswitch/autoloops/liveReadView";
import type { StageFixture } from "../../../src/soundswitch/project/fixtureSource";
import type { Autoloop, Scene } from "../../../src/show/sceneRecords/records";

declare global {
  interface Window {
    __loops?: {
      loop(): Autoloop;
      set(loop: Autoloop): void;
      keys: (string | null)[];
      openStep(): string | null;
      position(): number;
      seek(beats: number): void;
      play(): void;
      pause(): void;
    };
  }
}

const fixture = (id: string, fixtureId: string, modeId: string, x: number, address: number): StageFixture => ({
  id, fixtureId, modeId, universe: 0, address, position: [x, 3, 0],
});
const fixtures: StageFixture[] = [
  fixture("wash-1", "generic/par-rgb", "3ch", -2, 1),
  fixture("wash-2", "generic/par-rgb", "3ch", 2, 4),
  fixture("spot-1", "generic/spot", "14ch", 0, 10),
];

const step = (id: string, name: string, beats: number) => ({ id, name, lights: [], beats, effects: [] });
const startingLoop: Autoloop = {
  id: "loop-1",
  name: "Party",
  bars: 8,
  steps: [step("s1", "Intro", 8), step("s2", "", 8), step("s3", "Drop", 8)],
};
const scenes: Scene[] = [{ id: "sc1", name: "Red wash", lights: [], fadeIn: 0, fadeOut: 0 }];

let ids = 0;

function Host() {
  const [loop, setLoop] = useState(startingLoop);
  const [openStep, setOpenStep] = useState<string | null>(null);
  useEffect(() => {
    autoloopPlayer.show(loop, fixtures, { step: openStep });
  }, [loop, openStep]);
  useEffect(() => {
    window.__loops = {
      loop: () => loop,
      // Committed before the call returns, so a test reads the new loop's texts at once.
      set: (next) => flushSync(() => setLoop(next)),
      keys: window.__loops?.keys ?? [],
      openStep: () => openStep,
      position: () => autoloopPlayer.position(),
      seek: (beats) => autoloopPlayer.seek(beats),
      play: () => autoloopPlayer.play(),
      pause: () => autoloopPlayer.pause(),
    };
  }, [loop, openStep]);
  return (
    <main className="autoloops-page" style={{ width: 380, background: "var(--panel)" }}>
      <AutoloopEditor
        autoloop={loop}
        fixtures={fixtures}
        scenes={scenes}
        readyScenes={[]}
        openStepId={openStep}
        onOpenStep={setOpenStep}
        onChange={(next, key) => {
          window.__loops?.keys.push(key);
          setLoop(next);
        }}
        live={NO_READ}
        onClose={() => {}}
        library={fixtureLibrary}
        newId={() => `new-${++ids}`}
      />
    </main>
  );
}

void startPage({ kind: "editor", root: () => <Host /> });
