// The body and housing of the draft: sizes, ranges and beam by the kind of fixture, and
// the housing colours it is sold in.
import { translatable, translate } from "../../../base/i18n";
import type { FixtureProfile, Housing, Physical, Triple } from "../../../library/profile";
import { NumberField } from "../fields/NumberField";
import { UPLIGHT_SHAPES } from "../bodyText";
import { isMovingHead } from "../channelChoices";
import { HOUSING_COLOURS } from "../units";

const SIZE: Triple = [150, 150, 80];
const LED_LAYOUTS = [
  { id: "grid", label: translatable("Rows") },
  { id: "ring", label: translatable("Ring") },
  { id: "ring-center", label: translatable("Ring around one") },
  { id: "disc", label: translatable("Round field") },
] as const;

const num = (v: unknown, fallback: number): number => (typeof v === "number" && Number.isFinite(v) ? v : fallback);

export function BodyFields({ draft, onDraft }: { draft: FixtureProfile; onDraft(draft: FixtureProfile): void }) {
  const physical = draft.physical ?? {};
  const category = draft.category;
  const set = (changes: Partial<Physical>): void => {
    const next: Physical = { ...physical, ...changes };
    for (const key of Object.keys(changes)) if (changes[key] === undefined) delete next[key];
    onDraft({ ...draft, physical: next });
  };
  const size = (physical.sizeMm ?? SIZE) as Triple;
  const sizeField = (label: string, axis: 0 | 1 | 2, min: number, max: number) => (
    <NumberField
      key={label}
      label={label}
      value={size[axis]}
      min={min}
      max={max}
      unit="mm"
      strict
      onValue={(v) => set({ sizeMm: size.map((s, i) => (i === axis ? v : s)) as Triple })}
    />
  );
  const number = (label: string, key: string, fallback: number, min: number, max: number, unit: string, title?: string) => (
    <NumberField key={key} label={label} value={num(physical[key], fallback)} min={min} max={max} unit={unit} title={title} strict onValue={(v) => set({ [key]: v })} />
  );
  const select = (label: string, key: string, options: readonly { id?: string; label: string }[], fallback?: string) => (
    <label className="field" key={key}>
      <span>{label}</span>
      <select value={(physical[key] as string | undefined) ?? fallback ?? ""} onChange={(event) => set({ [key]: event.target.value === "" || event.target.value === fallback ? undefined : event.target.value })}>
        {options.map((o) => (
          <option key={o.id ?? ""} value={o.id ?? ""}>
            {translate(o.label)}
          </option>
        ))}
      </select>
    </label>
  );
  const sizes = (min: number) => [sizeField(translate("Width"), 0, min, 3000), sizeField(translate("Height"), 1, min, 3000), sizeField(translate("Depth"), 2, min, 3000)];

  let fields;
  if (category === "multi") {
    const stand = draft.mount === "stand";
    fields = (
      <>
        {sizeField(translate("Width"), 0, 10, 5000)}
        {sizeField(translate("Height"), 1, 1, 3000)}
        {sizeField(translate("Depth"), 2, 1, 3000)}
        <label className="check">
          <input type="checkbox" checked={stand} onChange={(event) => onDraft({ ...draft, mount: event.target.checked ? "stand" : "floor" })} />
          {translate("Comes on its own stand")}
        </label>
        {stand && number(translate("Stand height (floor to the bar)"), "standHeightMm", 1800, 100, 5000, "mm")}
      </>
    );
  } else if (category === "derby" || category === "flash" || category === "laser") {
    fields = (
      <>
        {sizes(10)}
        {category === "flash"
          ? number(translate("Zones"), "zones", 1, 1, 64, "", translate("How many zones the strobe shows when its channels drive them as one"))
          : number(translate("Beam angle"), "beamAngleDeg", category === "derby" ? 110 : 60, 1, 180, "°", translate("How wide its beams spread"))}
      </>
    );
  } else if (isMovingHead(category)) {
    fields = (
      <>
        {select(translate("Head"), "head", [
          { label: translatable("Round head") },
          { id: "box", label: translatable("Box head") },
        ])}
        {sizes(10)}
        {number(translate("Pan range"), "panDeg", 540, 1, 1080, "°")}
        {number(translate("Tilt range"), "tiltDeg", 270, 1, 1080, "°")}
        {category === "moving-head-spot" ? (
          number(translate("Beam angle"), "beamAngleDeg", 15, 1, 180, "°")
        ) : (
          <>
            <NumberField label={translate("Zoom narrowest")} title={translate("The beam angle at zoom 0, and without a zoom channel")} value={physical.zoomDeg?.[0] ?? 5} min={1} max={180} unit="°" strict onValue={(v) => set({ zoomDeg: [v, physical.zoomDeg?.[1] ?? 40] })} />
            <NumberField label={translate("Zoom widest")} title={translate("The beam angle at zoom 255")} value={physical.zoomDeg?.[1] ?? 40} min={1} max={180} unit="°" strict onValue={(v) => set({ zoomDeg: [physical.zoomDeg?.[0] ?? 5, v] })} />
          </>
        )}
      </>
    );
  } else if (category === "uplight") {
    fields = (
      <>
        {select(translate("Shape"), "shape", UPLIGHT_SHAPES)}
        {sizes(10)}
        {number(translate("Beam angle"), "beamAngleDeg", 25, 1, 180, "°")}
        {number(translate("LEDs"), "ledCount", 4, 1, 200, "")}
        {select(translate("LED layout"), "ledLayout", LED_LAYOUTS, "grid")}
      </>
    );
  } else if (category === "pixel-tube") {
    fields = (
      <>
        {select(translate("Shape"), "shape", [
          { label: translatable("On a round base") },
          { id: "bare", label: translatable("Bare tube on its end cap") },
        ])}
        {number(translate("Length"), "lengthMm", 1000, 50, 5000, "mm")}
        {number(translate("Diameter"), "diameterMm", 50, 5, 500, "mm")}
      </>
    );
  }

  const housings = draft.housings ?? [];
  const toggleHousing = (colour: Housing, on: boolean): void => {
    const ids = new Set(housings.map((h) => h.id));
    if (on) ids.add(colour.id);
    else ids.delete(colour.id);
    const known = HOUSING_COLOURS.filter((h) => ids.has(h.id));
    const others = housings.filter((h) => !HOUSING_COLOURS.some((c) => c.id === h.id));
    onDraft({ ...draft, housings: [...known, ...others] });
  };
  return (
    <div className="body-fields">
      {fields}
      <fieldset className="housings">
        <legend>{translate("Sold in")}</legend>
        {HOUSING_COLOURS.map((colour) => {
          const checked = housings.some((h) => h.id === colour.id);
          return (
            <label key={colour.id} className="check">
              <input type="checkbox" checked={checked} disabled={checked && housings.length <= 1} onChange={(event) => toggleHousing(colour, event.target.checked)} />
              <span className="swatch" style={{ background: colour.hex }} />
              {translate(colour.label)}
            </label>
          );
        })}
      </fieldset>
    </div>
  );
}
