// A test page: the editor's frame around stand-in contents, started like the editor. The
// test sets the UI zoom and the panels through window.__setLayout.
import { useEffect, useState } from "react";
import { startPage } from "../../../src/pages/startPage";
import { EditorLayout, type Panels } from "../../../src/shell/EditorLayout";
import { setZoom } from "../../../src/base/preferences/zoom";

declare global {
  interface Window {
    __setLayout?: (zoom: number, panels: Panels) => void;
  }
}

function Frame() {
  const [panels, setPanels] = useState<Panels>({ sidebar: true, inspector: true });
  useEffect(() => {
    window.__setLayout = (zoom, next) => {
      setZoom(zoom);
      setPanels(next);
    };
  }, []);
  return (
    <EditorLayout
      panels={panels}
      topBar={<div className="test-top-bar">Top bar</div>}
      sidebar={<p>Fixtures</p>}
      inspector={<p>Overview</p>}
    >
      <div className="stage-viewport" style={{ background: "#203040" }} />
      <div className="test-transport">Transport</div>
    </EditorLayout>
  );
}

void startPage({ kind: "editor", root: () => <Frame /> });
