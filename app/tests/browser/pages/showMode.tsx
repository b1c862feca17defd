// A test page: show mode alone, with its input listeners installed while it is on, and a
// record of the input that still reaches the page.
import { useEffect } from "react";
import { startPage } from "../../../src/pages/startPage";
import { installShowModeInput, setShowModeFlag, useShowModeFlag } from "../../../src/base/bridge/showMode";

declare global {
  interface Window {
    __showMode?: (on: boolean) => void;
    __reached?: string[];
  }
}

window.__reached = [];
for (const kind of ["keydown", "wheel", "pointerdown"] as const) {
  document.addEventListener(kind, (event) => window.__reached!.push(event instanceof KeyboardEvent ? `${kind} ${event.key}` : kind));
}

function ShowModePage() {
  const on = useShowModeFlag();
  useEffect(() => {
    window.__showMode = setShowModeFlag;
  }, []);
  useEffect(() => (on ? installShowModeInput() : undefined), [on]);
  return <main className="show-mode-page">{on ? "on" : "off"}</main>;
}

void startPage({ kind: "editor", root: () => <ShowModePage /> });
