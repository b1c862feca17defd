// The editor's inspector: the stage when nothing is selected, one fixture, one object, or
// several items. Every edit is one commit of the show's history with its merge key.
import { useMemo } from "react";
import { fixtureLibrary } from "../../library/shared";
import { useLibraryVersion } from "../../library/useLibraryVersion";
import type { EditorContext } from "../../slots/editorSlots";
import { bridgeUserFixtures } from "../../editor/addFixtures/services";
import { InspectorFixtureHelpers } from "../../editor/addFixtures/InspectorFixtureHelpers";
import { FixtureInspector } from "./FixtureInspector";
import { inspectorMode } from "./inspectorMode";
import { ObjectInspector } from "./ObjectInspector";
import { SeveralInspector } from "./SeveralInspector";
import { StageInspector } from "./StageInspector";
import "./inspector.css";

export function Inspector(context: EditorContext) {
  const { document, selection, status, bridge } = context;
  const version = useLibraryVersion();
  const userFixtures = useMemo(() => bridgeUserFixtures(bridge, fixtureLibrary), [bridge]);
  if (!document.loaded) return null;
  const show = document.show;
  const commit = document.commit;
  const mode = inspectorMode(show, selection);
  switch (mode.kind) {
    case "stage": {
      const showName = status?.shows.find((s) => s.id === status.activeShow)?.name ?? "";
      return <StageInspector showName={showName} show={show} library={fixtureLibrary} libraryVersion={version} commit={commit} select={context.select} />;
    }
    case "fixture":
      return (
        <FixtureInspector
          key={mode.fixture.id}
          fixture={mode.fixture}
          show={show}
          library={fixtureLibrary}
          commit={commit}
          helpers={<InspectorFixtureHelpers light={mode.fixture} show={show} commit={commit} userFixtures={userFixtures} onEditor={context.openFixtureEditor} />}
        />
      );
    case "object":
      return <ObjectInspector key={mode.object.id} object={mode.object} show={show} commit={commit} select={context.select} />;
    case "several":
      return <SeveralInspector fixtures={mode.fixtures} objects={mode.objects} commit={commit} select={context.select} />;
  }
}
