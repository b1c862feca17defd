// A test page: the channel tester's panel for one light of the page's library, on a tester
// of its own. window.__startTest(fixtureId, modeId) starts it; window.__testerValues reads
// the held values back, window.__setTesterValue sets one.
import { useState } from "react";
import { flushSync } from "react-dom";
import { startPage } from "../../../src/pages/startPage";
import { FixtureTester } from "../../../src/editor/fixtureEditor/tester/fixtureTester";
import { TesterPanel } from "../../../src/editor/fixtureEditor/tester/TesterPanel";
import { fixtureLibrary } from "../../../src/library/shared";
import type { ShowFixture } from "../../../src/show/showDocument";

declare global {
  interface Window {
    __startTest?: (fixtureId: string, modeId: string) => void;
    __testerValues?: () => number[] | null;
    __setTesterValue?: (offset: number, value: number) => void;
  }
}

const tester = new FixtureTester();

function Host() {
  const [light, setLight] = useState<ShowFixture | null>(null);
  window.__startTest = (fixtureId, modeId) => {
    const next: ShowFixture = { id: "l1", name: "Test", fixtureId, modeId, universe: 0, address: 1, position: [0, 0, 0], rotation: [0, 0, 0] };
    const mode = fixtureLibrary.mode(fixtureId, modeId);
    if (mode) tester.start(next.id, mode, null, 1);
    flushSync(() => setLight(next));
  };
  window.__testerValues = () => (light ? [...(tester.get(light.id) ?? [])] : null);
  window.__setTesterValue = (offset, value) => light && tester.set(light.id, offset, value);
  return <main className="tester-test-page">{light && <TesterPanel light={light} tester={tester} />}</main>;
}

void startPage({ kind: "editor", root: () => <Host /> });
