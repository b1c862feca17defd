// The show menu's actions: switching, creating, copying, renaming and deleting shows. Every
// one that changes the active show first saves the document, so that an edit made just
// before is kept in the show it was made in.
import { useCallback, useEffect, useRef } from "react";
import { translate } from "../../base/i18n";
import { spaceById } from "../../show/spaces/spaceCatalogue";
import type { ShowDocumentHandle } from "../../show/document/useShowDocument";
import type { Bridge } from "../../base/bridge/bridge";
import type { ShowMenuProps } from "../shows/ShowMenu";
import type { StarterCatalogue } from "../../show/starterTypes";
import type { StatusSnapshot } from "../../base/bridge/types";
import type { RunAction } from "./useUpdates";

export interface ShowActionsOptions {
  bridge: Pick<Bridge, "switchShow" | "createShow" | "duplicateShow" | "renameShow" | "deleteShow" | "countShowRecordings">;
  status: StatusSnapshot | null;
  document: Pick<ShowDocumentHandle, "saveNow" | "show" | "loaded" | "loadedFor">;
  take: (status: StatusSnapshot | undefined) => void;
  runAction: RunAction;
  listRecordings: () => Promise<void>;
  cleanUp: () => void;
  starters: StarterCatalogue;
  /** Runs an event sentence once the new show's document has loaded (Describe). */
  describe?: (sentence: string) => void;
}

// The space's name as the catalogues translate it.
const spaceName = (id: string | undefined) => translate(spaceById(id).name ?? "");

export function useShowActions(options: ShowActionsOptions) {
  const { bridge, status, document, take, runAction, listRecordings, cleanUp, starters } = options;
  const active = status?.activeShow ?? "";
  // A sentence for a show just created, planned as soon as that show has loaded.
  const pendingSentence = useRef<{ show: string; sentence: string } | null>(null);

  const afterSwitch = useCallback(
    (next: StatusSnapshot | undefined) => {
      take(next);
      cleanUp();
      void listRecordings();
    },
    [take, cleanUp, listRecordings],
  );

  const onSwitch = useCallback(
    async (id: string) => {
      await document.saveNow();
      const next = await runAction(() => bridge.switchShow(id));
      if (next) afterSwitch(next);
    },
    [bridge, document, runAction, afterSwitch],
  );

  const onCreate = useCallback(
    async (name: string, starter?: string, sentence?: string) => {
      await document.saveNow();
      const stage = starter ? starters.stage(starter) : null;
      const next = await bridge.createShow(name, stage as unknown as Record<string, unknown> | null);
      afterSwitch(next);
      if (sentence) pendingSentence.current = { show: next.activeShow, sentence };
    },
    [bridge, document, starters, afterSwitch],
  );

  const onDuplicate = useCallback(
    async (name: string) => {
      await document.saveNow();
      afterSwitch(await bridge.duplicateShow(active, name));
    },
    [bridge, document, active, afterSwitch],
  );

  const onRename = useCallback(async (name: string) => take(await bridge.renameShow(active, name)), [bridge, active, take]);

  const onDelete = useCallback(
    async (id: string, deleteRecordings: boolean) => {
      await document.saveNow();
      afterSwitch(await bridge.deleteShow(id, deleteRecordings));
    },
    [bridge, document, afterSwitch],
  );

  const describe = options.describe;
  useEffect(() => {
    const pending = pendingSentence.current;
    if (!pending || !document.loaded || document.loadedFor !== pending.show) return;
    pendingSentence.current = null;
    describe?.(pending.sentence);
  }, [document.loaded, document.loadedFor, describe]);

  const fixtureCount = document.loaded ? document.show.fixtures.length : 0;
  const subtitle = [
    spaceName(document.show.space),
    fixtureCount === 1 ? translate("1 fixture") : translate("{0} fixtures", { 0: fixtureCount }),
  ].join(" · ");

  const menu = (onOpenChange: (open: boolean) => void): ShowMenuProps => ({
    shows: status?.shows ?? [],
    active,
    recording: !!status?.recording,
    onSwitch: (id) => void onSwitch(id),
    onCreate,
    onDuplicate,
    onRename,
    onDelete,
    countRecordings: (id) => bridge.countShowRecordings(id),
    onOpenChange,
    subtitle,
    starters,
  });
  return { menu, onSwitch };
}
