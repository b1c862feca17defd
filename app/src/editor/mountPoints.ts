// The mount points of the editor's views that no page hosts yet (the library dialog hosts
// GdtfShareView as its "GDTF Share" source, and hostSlots puts the lights panel and the library
// dialog into the editor window):
// - the show inspector (show/inspector) shows InspectorFixtureHelpers for a selected light,
//   with its own commit and the user's fixtures; the tester's panel is still to be given;
// - the library pickers (new-fixture dialog, SoundSwitch import's profile picker) call
//   loadShareList("kept") when they mount, add searchShare's matches to their own, and take a
//   match with downloadAndTake;
// - the new-fixture dialog keeps ManualDialog mounted while it is open, toggles `open` from
//   "Import from Manual", and opens the fixture editor with the draft it hands on.
// Until those hosts land the views run on the browser test pages (app/tests/browser/pages).
export { GdtfShareView, type GdtfShareViewProps } from "./share/GdtfShareView";
export { downloadAndTake, type TakeHost } from "./share/downloadAndTake";
export { loadShareList, shareList, useShareList } from "./share/shareList";
export { searchShare } from "./share/searchShare";
export { sourceLabel } from "./share/shareText";
export { ManualDialog, type ManualDialogProps } from "./manual/ManualDialog";
export type { ManualDraft } from "./manual/readAnswer";
export { InspectorFixtureHelpers, type InspectorFixtureHelpersProps } from "./addFixtures/InspectorFixtureHelpers";
