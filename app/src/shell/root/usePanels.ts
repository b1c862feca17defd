// Whether the sidebar and the inspector are shown, kept in local storage under
// "lumvik-panels". Only a literal false hides a panel: anything missing or damaged shows it.
import { useCallback, useState } from "react";
import type { Panels } from "../EditorLayout";
import { readStored, writeStored } from "../../base/localStore";

const panelsKey = "lumvik-panels";

export function readPanels(text: string | null): Panels {
  let stored: unknown = null;
  try {
    stored = text === null ? null : JSON.parse(text);
  } catch {
    stored = null;
  }
  const hidden = (key: keyof Panels) => typeof stored === "object" && stored !== null && (stored as Record<string, unknown>)[key] === false;
  return { sidebar: !hidden("sidebar"), inspector: !hidden("inspector") };
}

export function usePanels(): { panels: Panels; toggle: (panel: keyof Panels) => void } {
  const [panels, setPanels] = useState<Panels>(() => readPanels(readStored(panelsKey)));
  const toggle = useCallback((panel: keyof Panels) => {
    setPanels((held) => {
      const next = { ...held, [panel]: !held[panel] };
      writeStored(panelsKey, JSON.stringify(next));
      return next;
    });
  }, []);
  return { panels, toggle };
}
