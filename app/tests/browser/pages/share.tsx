// A test page: the GDTF Share view as the library dialog will host it, over the shell double.
// The test sets the query through window.__setShareQuery and may own a downloaded copy of
// fixture type "U-1" (window.__ownedRid, set before the page loads).
import { useEffect, useState } from "react";
import { startPage } from "../../../src/pages/startPage";
import { BUILT_IN_PROFILES } from "../../../src/library/builtin/index";
import { fixtureLibrary } from "../../../src/library/shared";
import { GdtfShareView } from "../../../src/editor/share/GdtfShareView";
import type { ImportResult } from "../../../src/library/import/fixtureFiles/fixtureFile";

declare global {
  interface Window {
    __setShareQuery?: (query: string) => void;
    __ownedRid?: number;
    __downloaded?: ImportResult[];
    __shown?: string[];
  }
}

function ownCopy(): void {
  if (window.__ownedRid === undefined) return;
  const base = BUILT_IN_PROFILES[0]!;
  fixtureLibrary.setUser([
    { ...base, id: "user/acme-spot-u1", source: { library: "gdtf", key: "U-1", version: String(window.__ownedRid) } },
  ]);
}

function Host() {
  const [query, setQuery] = useState("");
  useEffect(() => {
    window.__setShareQuery = setQuery;
  }, []);
  return (
    <div style={{ height: "90vh", padding: 16, background: "var(--panel)" }}>
      <GdtfShareView
        query={query}
        onDownloaded={(result) => (window.__downloaded ??= []).push(result)}
        onShow={(id) => (window.__shown ??= []).push(id)}
      />
    </div>
  );
}

void startPage({ kind: "editor", readUserFixtures: async () => ownCopy(), root: () => <Host /> });
