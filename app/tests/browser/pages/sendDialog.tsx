// A test page: the "Send to SoundSwitch" dialog over the shell double, for a show of two
// "Wash 7" pars (a user fixture linked to that SoundSwitch profile) at 1/1 and 1/6, and a
// third par no venue holds. The location's hash may hold {kind, only, remembered} as JSON.
// What the dialog reports lands in window.__sent, window.__undone and window.__closed.
import { useState } from "react";
import { startPage } from "../../../src/pages/startPage";
import { fixtureLibrary } from "../../../src/library/shared";
import { parRgb } from "../../../src/library/builtin/pars";
import { setStageAimHelpers } from "../../../src/show/sceneLooks/aimRegistry";
import { emptyLight, type SentRecord } from "../../../src/show/sceneRecords/records";
import { SendDialog, type SendableAutoloop, type SendableScene } from "../../../src/soundswitch/send/SendDialog";
import type { SendKind, UndoAnswer } from "../../../src/soundswitch/send/sendTypes";

declare global {
  interface Window {
    __sent?: [SendKind, Record<string, SentRecord>][];
    __undone?: [string, UndoAnswer][];
    __closed?: number;
  }
}

const WASH = "6a0f3c1e-2b4d-4e8f-9a1b-2c3d4e5f6a7b";
const washSeven = {
  ...parRgb,
  id: "user/lumen-wash-seven",
  manufacturer: "Lumen",
  model: "Wash Seven",
  soundswitch: [{ profile: "Wash 7", guid: WASH, modes: { "0": "5ch" } }],
};

const fixture = (id: string, name: string, address: number) => ({ id, name, fixtureId: washSeven.id, modeId: "5ch", universe: 0, address, position: [0, 0, 0] });
const fixtures = [fixture("left", "Wash L", 1), fixture("right", "Wash R", 6), fixture("far", "Far Par", 300)];

const lit = (id: string, color: [number, number, number]) => ({ ...emptyLight(id), intensity: 1, color });
const options = JSON.parse(decodeURIComponent(location.hash.slice(1) || "{}")) as {
  kind?: SendKind;
  only?: string;
  remembered?: SentRecord;
  sent?: Record<string, SentRecord>;
};

const scenes: SendableScene[] = [
  { id: "red", name: "Red", lights: [lit("left", [255, 0, 0]), lit("right", [255, 0, 0])], fadeIn: 0, fadeOut: 0 },
  { id: "blue", name: "Blue", lights: [lit("left", [0, 0, 255])], fadeIn: 1, fadeOut: 1 },
  { id: "far", name: "Far Away", lights: [lit("far", [0, 255, 0])], fadeIn: 0, fadeOut: 0 },
].map((s) => (options.sent?.[s.id] ? { ...s, sent: options.sent[s.id] } : s));

const autoloops: SendableAutoloop[] = [
  { id: "pulse", name: "Pulse", bars: 8, steps: [{ id: "st1", name: "", lights: [lit("left", [255, 0, 255])], beats: 4, effects: [] }] },
];

// The builds aim heads through the stage; this page has no stage, and no head to aim.
setStageAimHelpers(() => new Map(), null);

function Host() {
  const [open, setOpen] = useState(true);
  if (!open) return <main />;
  const kind = options.kind ?? "scenes";
  return (
    <SendDialog
      kind={kind}
      scenes={scenes}
      autoloops={autoloops}
      only={options.only ?? null}
      remembered={{ scenes: kind === "scenes" ? (options.remembered ?? null) : null, autoloops: kind === "autoloops" ? (options.remembered ?? null) : null }}
      fixtures={fixtures}
      onSent={(k, records) => (window.__sent ??= []).push([k, Object.fromEntries(records)])}
      onUndone={(project, answer) => (window.__undone ??= []).push([project, answer])}
      onClose={() => {
        window.__closed = (window.__closed ?? 0) + 1;
        setOpen(false);
      }}
    />
  );
}

void startPage({
  kind: "editor",
  readUserFixtures: async () => {
    fixtureLibrary.setUser([washSeven]);
  },
  root: () => <Host />,
});
