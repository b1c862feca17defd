// The inspector for one fixture: its name and model, patch and mode, placement and position,
// what it stands on or hangs from, its inverts and flags, then the fixture helpers.
import type { ReactNode } from "react";
import { translate, translatable } from "../../base/i18n/translate";
import type { FixtureLibrary } from "../../library/library";
import { TRUSS_MOUNTS } from "../../show/layout/attachments";
import { patchProblems, footprintOf, MAX_UNIVERSE } from "../../show/layout/patchChecks";
import { fixturePlacement, hasPlacementChoices, placementChoices, type Placement } from "../../show/layout/placement";
import { objectDisplayName } from "../../show/editing/planItems";
import type { ShowDocument, ShowFixture } from "../../show/showDocument";
import { CheckField, ChoiceField, NumberField, Section, TextField } from "./fields";
import { fixtureCarriers, moveToTruss, objectKey, placeFixture, renameItem, setFixtureFields, setPlacement, standFixture, type InspectorCommit } from "./inspectorEdits";

const PLACEMENT_LABELS: Record<Placement, string> = {
  hanging: translatable("Hanging under the truss"),
  "truss-top": translatable("Standing on the truss"),
  floor: translatable("Standing on the floor"),
};

const FLOOR = "";

export interface FixtureInspectorProps {
  fixture: ShowFixture;
  show: ShowDocument;
  library: FixtureLibrary;
  commit: InspectorCommit;
  /** The fixture helpers' mount point: housing, the tester's panel, the user-fixture note. */
  helpers?: ReactNode;
}

export function channelText(first: number, last: number): string {
  return last > first ? translate("Channels {0}–{1}", { 0: first, 1: last }) : translate("Channel {0}", { 0: first });
}

export function FixtureInspector({ fixture, show, library, commit, helpers }: FixtureInspectorProps) {
  const id = fixture.id;
  const profile = library.get(fixture.fixtureId);
  const key = (field: string) => objectKey(id, field);
  const footprint = footprintOf(library, fixture);
  const problems = patchProblems(library, show.fixtures).get(id) ?? [];
  const placement = fixturePlacement(fixture, profile);
  const onTruss = !!fixture.attach && TRUSS_MOUNTS.has(fixture.attach.mount);
  const carried = !!fixture.attach && !onTruss;
  const trusses = (show.objects ?? []).filter((o) => o.kind === "truss");
  const carriers = fixtureCarriers(library, show, fixture);
  const [x, y, z] = fixture.position;

  return (
    <div className="inspector-mode fixture-inspector">
      <Section>
        <TextField label={translate("Name")} value={fixture.name} onCommit={(name) => commit((s) => renameItem(s, id, name), key("name"))} />
        <p className="inspector-model muted">
          {profile ? `${profile.manufacturer} ${profile.model}` : translate("Unknown fixture “{0}”", { 0: fixture.fixtureId })}
        </p>
      </Section>
      <Section title={translate("Patch")}>
        <div className="inspector-row">
          <NumberField
            label={translate("Universe")}
            kind="whole"
            value={fixture.universe + 1}
            min={1}
            max={MAX_UNIVERSE + 1}
            step={1}
            onCommit={(v, gesture) => commit((s) => setFixtureFields(s, id, { universe: v - 1 }), key("universe"), gesture)}
          />
          <NumberField
            label={translate("Address")}
            kind="whole"
            value={fixture.address}
            min={1}
            max={512}
            step={1}
            onCommit={(v, gesture) => commit((s) => setFixtureFields(s, id, { address: v }), key("address"), gesture)}
          />
        </div>
        <p className="muted inspector-note">{channelText(fixture.address, fixture.address + footprint - 1)}</p>
        {problems.map((p, i) => (
          <p key={i} className={p.kind === "shared-address" ? "warn inspector-note" : "error inspector-note"}>
            {p.message}
          </p>
        ))}
        {profile && profile.modes.length > 0 && (
          <ChoiceField
            label={translate("Mode")}
            value={fixture.modeId}
            options={profile.modes.map((m) => ({ value: m.id, label: m.name }))}
            onChange={(modeId) => commit((s) => setFixtureFields(s, id, { modeId }))}
          />
        )}
      </Section>
      <Section title={translate("Place")}>
        {hasPlacementChoices(profile) && (
          <ChoiceField
            label={translate("Placement")}
            value={placement}
            options={placementChoices(profile).map((p) => ({ value: p, label: translate(PLACEMENT_LABELS[p]) }))}
            onChange={(p) => commit((s) => setPlacement(library, s, id, p as Placement))}
          />
        )}
        {onTruss && trusses.length > 0 && (
          <ChoiceField
            label={translate("Truss")}
            title={translate("Which truss it is on")}
            value={fixture.attach!.to}
            options={trusses.map((t) => ({ value: t.id, label: objectDisplayName(t) }))}
            onChange={(trussId) => commit((s) => moveToTruss(s, id, trussId))}
          />
        )}
        {!onTruss && placement === "floor" && (
          <ChoiceField
            label={translate("Standing on")}
            value={carried ? fixture.attach!.to : FLOOR}
            options={[{ value: FLOOR, label: translate("Floor") }, ...carriers.map((o) => ({ value: o.id, label: objectDisplayName(o) }))]}
            onChange={(to) => commit((s) => standFixture(library, s, id, to === FLOOR ? null : to))}
          />
        )}
        <div className="inspector-row">
          <NumberField label="X" kind="length" value={x} min={-20} max={20} step={0.05} onCommit={(v, g) => commit((s) => placeFixture(library, s, id, { x: v }), key("pos0"), g)} />
          <NumberField label="Z" kind="length" value={z} min={-20} max={20} step={0.05} onCommit={(v, g) => commit((s) => placeFixture(library, s, id, { z: v }), key("pos2"), g)} />
        </div>
        <div className="inspector-row">
          <NumberField
            label={translate("Height")}
            kind="length"
            value={y}
            min={0}
            max={10}
            step={0.05}
            disabled={!!fixture.attach}
            title={carried ? translate("It stands on the top of another object") : undefined}
            onCommit={(v, g) => commit((s) => placeFixture(library, s, id, { height: v }), key("pos1"), g)}
          />
        </div>
        <div className="inspector-row">
          <NumberField label={translate("Turn")} kind="angle" value={fixture.rotation[1]} min={-360} max={360} step={5} onCommit={(v, g) => commit((s) => placeFixture(library, s, id, { turn: v }), key("turn"), g)} />
          <NumberField label={translate("Tilt")} kind="angle" value={fixture.rotation[0]} min={-90} max={90} step={5} onCommit={(v, g) => commit((s) => placeFixture(library, s, id, { tilt: v }), key("tilt"), g)} />
        </div>
      </Section>
      <Section>
        {(["invertPan", "invertTilt"] as const).map((flag) => (
          <CheckField
            key={flag}
            label={flag === "invertPan" ? translate("Invert pan") : translate("Invert tilt")}
            title={translate("As in the light's own menu, not SoundSwitch's invert")}
            checked={fixture[flag] === true}
            onChange={(on) => commit((s) => setFixtureFields(s, id, flag === "invertPan" ? { invertPan: on } : { invertTilt: on }))}
          />
        ))}
        <CheckField label={translate("Locked")} checked={fixture.locked === true} onChange={(on) => commit((s) => setFixtureFields(s, id, { locked: on }))} />
        <CheckField label={translate("Hidden")} checked={fixture.hidden === true} onChange={(on) => commit((s) => setFixtureFields(s, id, { hidden: on }))} />
      </Section>
      {/* Mount point of the fixture helpers (housing, tester, the user-fixture note). */}
      <div className="inspector-fixture-helpers">{helpers}</div>
    </div>
  );
}
