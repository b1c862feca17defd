// A test page: the fixture editor's number and length fields, each applying to a value of
// its own. window.__applied lists every value applied; window.__setUnits switches units.
import { useState } from "react";
import { startPage } from "../../../src/pages/startPage";
import { LengthField } from "../../../src/editor/fixtureEditor/fields/LengthField";
import { NumberField } from "../../../src/editor/fixtureEditor/fields/NumberField";
import { setUnits, type Units } from "../../../src/base/units/units";

declare global {
  interface Window {
    __applied?: [string, number][];
    __setUnits?: (units: Units) => void;
  }
}
window.__applied = [];
window.__setUnits = setUnits;

function Fields() {
  const [pixels, setPixels] = useState(8);
  const [beam, setBeam] = useState(25);
  const [zoom, setZoom] = useState<number | null>(null);
  const [height, setHeight] = useState(1.8);
  const applied = (name: string, set: (v: number) => void) => (value: number) => {
    window.__applied?.push([name, value]);
    set(value);
  };
  return (
    <main className="fields-page" style={{ display: "grid", gap: 16, padding: 24, width: 320 }}>
      <NumberField label="Pixels" value={pixels} min={1} max={170} strict onValue={applied("pixels", setPixels)} />
      <NumberField label="Beam angle" value={beam} min={1} max={180} unit="°" onValue={applied("beam", setBeam)} />
      <NumberField label="Zoom" value={zoom} min={0} max={1} step={0.1} decimals={2} compact onValue={applied("zoom", setZoom)} />
      <LengthField label="Stand height" value={height} min={0.1} max={5} strict onValue={applied("height", setHeight)} />
      <output className="values">{JSON.stringify({ pixels, beam, zoom, height })}</output>
    </main>
  );
}

void startPage({ kind: "editor", root: () => <Fields /> });
