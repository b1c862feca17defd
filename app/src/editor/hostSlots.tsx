// The editor page's slots this folder fills: the lights panel in the Fixtures tab, the
// library dialog, the SoundSwitch import, and the DMX monitor's channel names. Edits go through the show document's
// history; selection through the root's.
import { useEffect, useMemo } from "react";
import { useSteady } from "../base/ui/useSteady";
import { useHostRowActions } from "../base/ui/SidebarList";
import { useLibraryVersion } from "../library/useLibraryVersion";
import type { FixtureProfile } from "../library/profile";
import { fixtureLibrary } from "../library/shared";
import { landedOperations } from "../show/editing/showOperations";
import type { DialogSlotProps, EditorSlots, ListSlotProps } from "../slots/editorSlots";
import { customFixtureUpdates, declineFixtureUpdate, takeFixtureUpdate } from "../show/fixtureUpdates";
import type { ShowDocument, ShowFixture } from "../show/showDocument";
import type { ShowDocumentHandle } from "../show/document/useShowDocument";
import { AddFixtures, type AddRequest } from "./addFixtures/AddFixtures";
import { lightsPlacement } from "./addFixtures/placeLights";
import { newLight, showPatchOps, type ShowPatchOps } from "./addFixtures/showPatch";
import { LightsPanel, type LightFlag } from "./lights/LightsPanel";
import { universeChannelNames } from "./lights/universeChannelNames";
import { markAdded, useRecentlyAdded } from "./recentlyAdded";
import { FixtureEditorModal } from "./fixtureEditor/dialog/FixtureEditorModal";
import { pageTester, startTest, useTesterRetain, useTesterVersion } from "./fixtureEditor/tester/pageTester";
import { translate } from "../base/i18n";
import { bridgeUserFixtures } from "./addFixtures/services";
import { announceSaved } from "./addFixtures/savedFixture";

/** The show model's patch operations on the page's fixture library. */
export const showPatch: ShowPatchOps = showPatchOps(fixtureLibrary);

const renamed = (show: ShowDocument, id: string, name: string): ShowDocument => ({
  ...show,
  fixtures: show.fixtures.map((f) => (f.id === id ? { ...f, name } : f)),
});

function LightsList(context: ListSlotProps) {
  const { document, selection } = context;
  const show = document.show;
  const version = useLibraryVersion();
  const added = useRecentlyAdded();
  const testerVersion = useTesterVersion(); // the rows' "testing" tags
  useTesterRetain(show);
  const updates = useMemo(() => customFixtureUpdates(show, (id) => fixtureLibrary.latest(id)).ask, [show, version]);
  const problems = useMemo(() => showPatch.patchProblems(show.fixtures), [show.fixtures, version]);
  const hostActions = useHostRowActions(context);
  const onRename = useSteady((id: string, name: string) => document.commit((s) => renamed(s, id, name)));
  const onToggle = useSteady((id: string, flag: LightFlag) => {
    const on = !document.show.fixtures.find((f) => f.id === id)?.[flag];
    document.commit((s) => landedOperations.setFlag(s, [id], flag, on));
  });
  const onUpdateFixture = useSteady((def: FixtureProfile) => document.commit((s) => takeFixtureUpdate(s, def)));
  const onKeepFixture = useSteady((def: FixtureProfile) => document.commit((s) => declineFixtureUpdate(s, def)));
  if (!document.loaded) return null;
  return (
    <LightsPanel
      lights={show.fixtures}
      filter={context.filter}
      selectedId={selection.primary}
      alsoSelected={selection.also}
      newIds={added}
      problems={problems}
      objects={show.objects}
      updates={updates}
      testerVersion={testerVersion}
      {...hostActions}
      onRename={onRename}
      onToggle={onToggle}
      onUpdateFixture={onUpdateFixture}
      onKeepFixture={onKeepFixture}
    />
  );
}

/** The new lights of an add request, named and patched, before they are placed. */
export function lightsToAdd(request: AddRequest, lights: readonly ShowFixture[], patch: ShowPatchOps = showPatch): ShowFixture[] {
  const footprint = fixtureLibrary.mode(request.def.id, request.modeId)?.footprint ?? 1;
  const names = patch.newFixtureNames(request.def.model, request.def.id, lights, request.quantity);
  return names.map((name, i) =>
    newLight({
      name,
      fixtureId: request.def.id,
      modeId: request.modeId,
      universe: request.universe,
      address: request.sameAddress ? request.address : request.address + i * footprint,
      housing: request.housing,
    }),
  );
}

function defaultUniverse(show: ShowDocument, selected: string | null): number {
  const light = show.fixtures.find((f) => f.id === selected) ?? show.fixtures[show.fixtures.length - 1];
  return light?.universe ?? 0;
}

function LibraryDialog(context: DialogSlotProps) {
  const { document, onClose } = context;
  const show = document.show;
  return (
    <AddFixtures
      lights={show.fixtures}
      defaultUniverse={defaultUniverse(show, context.selection.primary)}
      onClose={onClose}
      onSoundSwitch={
        context.importSoundSwitch &&
        (() => {
          onClose();
          context.importSoundSwitch?.();
        })
      }
      onEditor={context.openFixtureEditor}
      onAdd={(request) => {
        // With a stage to click, the lights wait for the user to say where they go.
        if (context.startPlacing) {
          onClose();
          const added = (ids: readonly string[]) => {
            markAdded(ids);
            context.fixturesAdded(ids.length);
          };
          context.startPlacing(lightsPlacement(request.def, request.quantity, (fixtures) => lightsToAdd(request, fixtures), added));
          return;
        }
        const lights = lightsToAdd(request, document.show.fixtures);
        document.commit((s) => showPatch.addFixtures(s, lights));
        markAdded(lights.map((l) => l.id));
        context.fixturesAdded(lights.length);
        context.select(lights[lights.length - 1]?.id ?? null);
        onClose();
      }}
    />
  );
}

let openings = 0;

/** The fixture editor; a saved fixture replaces the show's own copy, so its lights draw what was saved. */
function FixtureEditorDialog(context: DialogSlotProps) {
  const { document, onClose } = context;
  const start = context.fixtureEditorStart;
  const userFixtures = useMemo(() => bridgeUserFixtures(context.bridge, fixtureLibrary), [context.bridge]);
  // Opened again at another start while open: a fresh editor.
  const opening = useMemo(() => (start ? (openings += 1) : 0), [start]);
  if (!start) return null;
  return (
    <FixtureEditorModal
      key={opening}
      start={start}
      show={document.loaded ? document.show : undefined}
      library={fixtureLibrary}
      userFixtures={userFixtures}
      onSaved={(profile) => {
        if (document.show.customFixtures?.some((f) => f.id === profile.id)) document.commit((s) => takeFixtureUpdate(s, profile));
        announceSaved(profile.id);
        onClose();
      }}
      onClose={onClose}
    />
  );
}

/** "All Back to Live" over the stage while any light is under test. */
function TesterBar() {
  useTesterVersion();
  const count = pageTester.testing().length;
  if (count === 0) return null;
  return (
    <div className="tester-bar" role="status">
      <span>{count === 1 ? translate("1 light under test") : translate("{0} lights under test", { 0: count })}</span>
      <button type="button" className="small" title={translate("Every light follows the show again")} onClick={() => pageTester.stopAll()}>
        {translate("All Back to Live")}
      </button>
    </div>
  );
}

/** Keeps the library's show layer on the open show's own fixtures, so a show keeps drawing its copies. */
export function useShowLayer(document: Pick<ShowDocumentHandle, "show" | "loaded">): void {
  const own = document.loaded ? document.show.customFixtures : undefined;
  useEffect(() => {
    if (own) fixtureLibrary.setShow(own);
  }, [own]);
}

export const editorPageSlots: EditorSlots = {
  fixtureList: (props) => <LightsList {...props} />,
  channelNames: (portAddress, fixtures) => universeChannelNames(fixtures, portAddress, fixtureLibrary),
  testChannels: (context, id) => {
    const light = context.document.show.fixtures.find((f) => f.id === id);
    if (light && startTest(light)) context.select(id);
  },
  testerBar: () => <TesterBar />,
  dialogs: {
    library: (props) => <LibraryDialog {...props} />,
    fixtureEditor: (props) => <FixtureEditorDialog {...props} />,
  },
};
