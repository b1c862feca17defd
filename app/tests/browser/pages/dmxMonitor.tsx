// A test page: the DMX monitor on a store of its own, at a size the test sets through
// window.__monitor.
import { useEffect, useState } from "react";
import { startPage } from "../../../src/pages/startPage";
import { DmxMonitor } from "../../../src/shell/dock/DmxMonitor";
import { DmxStore } from "../../../src/live/dmxStore";

declare global {
  interface Window {
    __monitor?: { store: DmxStore; setSize(width: number, height: number): void };
    /** The page time of the latest animation frame (the monitor is this page's only user). */
    __frameAt?: number;
  }
}

const requestFrame = window.requestAnimationFrame.bind(window);
window.requestAnimationFrame = (callback) =>
  requestFrame((time) => {
    window.__frameAt = performance.now();
    callback(time);
  });

const store = new DmxStore();

function MonitorPage() {
  const [size, setSize] = useState({ width: 840, height: 400 });
  useEffect(() => {
    window.__monitor = { store, setSize: (width, height) => setSize({ width, height }) };
  }, []);
  return (
    <main style={{ padding: 0 }}>
      <div className="dmx-tab" style={{ width: size.width, height: size.height }}>
        <DmxMonitor portAddress={0} store={store} highlight={{ start: 400, end: 401, label: "Wash" }} names={new Map([[1, "Wash · Dimmer"]])} />
      </div>
    </main>
  );
}

void startPage({ kind: "editor", root: () => <MonitorPage /> });
