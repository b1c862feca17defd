// The floors of the web half, bottom to top. A folder imports from its own floor's folder and
// from floors below; never from a floor above, nor sideways from another folder on its own
// floor. The slots' assembly lives with the root, so no feature needs to reach another for it.
export const floors = [
  ["base"], // units and formats, storage, translations, the bridge and its types, error text, small UI helpers
  ["library"], // fixture profiles: reading, decoding, the built-in and user fixtures
  ["live"], // the DMX coming in and the light values read from it
  ["show"], // the show document: its schema (with the scene records), reading, edits, scene looks
  ["render"], // the 3D stage drawing
  ["slots"], // the editor window's slot contract (types only)
  ["editor", "stage"], // the fixture library and editor; the stage view and its editing
  ["showPanels"], // the show's panels: inspector (with the fixture editor's helpers), floor plan, Describe, object dialogs
  ["soundswitch"], // SoundSwitch: projects, venue import (with the library's picker), scenes, players, send
  ["shell"], // the app root: the editor window, its top bar, dock and settings, the slots' assembly
  ["pages"], // the entry points of the three pages
];

// Imports let through in spite of the floors, each with why; keep this list short.
export const knownExceptions = [];
