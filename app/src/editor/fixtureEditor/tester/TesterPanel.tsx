// The channels of a light under test, by section: an aiming pad for pan and tilt, a row
// per channel with its value, the cells of a pixel fixture chosen all at once or one by
// one, and the way back to live DMX.
import { useState } from "react";
import { translate } from "../../../base/i18n";
import type { FixtureLibrary } from "../../../library/library";
import type { CompiledMode, Slot } from "../../../library/compile";
import type { FixtureProfile, RangeTable } from "../../../library/profile";
import { fixtureLibrary } from "../../../library/shared";
import type { ShowFixture } from "../../../show/showDocument";
import { isEmitterSlot } from "../../../show/sceneLooks/sceneChannels";
import type { FixtureTester } from "./fixtureTester";
import { strobeHzOf, strobeOffMaxOf } from "../limits";
import { channelRuns, channelSection, sectionTitle, TESTER_SECTIONS, type TesterSection } from "./testerSections";
import { AimPad } from "./AimPad";
import { aimsOf } from "../aimPad";
import { ColorSwatches } from "./ColorSwatches";
import { pageTester, startTest, useTesterVersion } from "./pageTester";
import { TesterRow } from "./TesterRow";
import { PrismPicker, prismLook, type PrismLook } from "./PrismPicker";
import { hasProjection } from "./projection";
import { ProjectionPreview } from "./ProjectionPreview";
import { limitTable, TablePicker } from "./TablePicker";
import { WheelPicker } from "./WheelPicker";
import "./tester.css";

/** Sections the user opened, kept while the page runs. */
const openSections = new Set<TesterSection>();

export interface TesterPanelProps {
  light: ShowFixture;
  tester?: FixtureTester;
  library?: Pick<FixtureLibrary, "get" | "mode">;
}


export function TesterPanel({ light, tester = pageTester, library = fixtureLibrary }: TesterPanelProps) {
  useTesterVersion(tester);
  const [, redraw] = useState(0);
  const [cell, setCell] = useState(-1);
  const profile = library.get(light.fixtureId);
  const mode = library.mode(light.fixtureId, light.modeId);
  const values = tester.get(light.id);
  if (!profile || !mode) return null;
  if (!values)
    return (
      <button type="button" className="small" title={translate("Take this light off the live DMX and drive its channels by hand")} onClick={() => startTest(light, tester, library)}>
        {translate("Test Channels")}
      </button>
    );

  const aims = aimsOf(mode);
  const aimOffsets = new Set([...aims.values()].flatMap((aim) => [aim.pan, aim.panFine, aim.tilt, aim.tiltFine].filter((o): o is number => o !== undefined)));
  const colourGroups = colourGroupsOf(mode);
  const hasGobo = mode.slots.some((s) => s.attr === "gobo" || s.attr === "rotatingGobo");
  const projection = hasProjection(profile, mode);
  const cellCount = mode.cellCount;
  const set = (offsets: number | number[], value: number): void => tester.set(light.id, offsets, value);
  const tableOf = (slot: Slot) => shutterTableOf(profile, mode, slot);
  const toggle = (section: TesterSection): void => {
    if (openSections.has(section)) openSections.delete(section);
    else openSections.add(section);
    redraw((n) => n + 1);
  };

  const row = (slot: Slot, bare = false, offsets: number[] = [slot.offset]) => (
    <TesterRow
      key={slot.offset}
      profile={profile}
      mode={mode}
      slot={slot}
      address={light.address}
      value={values[slot.offset] ?? 0}
      bare={bare}
      control={controlOf(profile, mode, slot, values[slot.offset] ?? 0, () => prismLookOf(profile, mode, values), (v) => set(offsets, v))}
      onValue={(v) => set(offsets, v)}
    />
  );

  const sectionBody = (section: TesterSection, slots: Slot[]) => {
    if (section === "cells") {
      const shown = slots.filter((s) => s.cell === (cell < 0 ? slots[0]?.cell : cell));
      const chosen = cell < 0 ? slots : slots.filter((s) => s.cell === cell);
      const rgb = ["red", "green", "blue"].every((c) => chosen.some((s) => s.attr === c));
      const cellColours = rgb ? chosen.filter((s) => isEmitterSlot(s.attr)) : [];
      return (
        <>
          <label className="field">
            <span>{translate("Cells")}</span>
            <select value={cell} onChange={(event) => setCell(Number(event.target.value))}>
              <option value={-1}>{translate("All {0} cells", { 0: cellCount })}</option>
              {Array.from({ length: cellCount }, (_, i) => (
                <option key={i} value={i}>
                  {translate("Cell {0}", { 0: i + 1 })}
                </option>
              ))}
            </select>
          </label>
          {cellColours.length > 0 && (
            <ColorSwatches
              profile={profile}
              mode={mode}
              slots={cellColours}
              dimmers={[...chosen.filter((s) => OPENING.has(s.attr)), ...mode.slots.filter((s) => s.part === "head" && OPENING.has(s.attr))]}
              tableOf={tableOf}
              values={values}
              onValues={(changes) => tester.setEach(light.id, changes)}
            />
          )}
          {shown.map((slot) => row(slot, false, cell < 0 ? slots.filter((s) => s.attr === slot.attr).map((s) => s.offset) : [slot.offset]))}
        </>
      );
    }
    return slots.map((slot) => {
      const aim = aims.get(slot.offset);
      if (aim)
        return (
          <div key={`aim-${slot.offset}`} className="tester-aim">
            <AimPad
              channels={aim}
              values={values}
              panDeg={numberOr(profile.physical?.panDeg, 540)}
              tiltDeg={numberOr(profile.physical?.tiltDeg, 270)}
              onValues={(changes) => tester.setEach(light.id, changes)}
            />
            {[aim.pan, aim.panFine, aim.tilt, aim.tiltFine]
              .filter((o): o is number => o !== undefined)
              .sort((a, b) => a - b)
              .map((o) => row(mode.slots.find((s) => s.offset === o)!, true))}
          </div>
        );
      if (aimOffsets.has(slot.offset)) return null;
      const group = colourGroups.get(slot.offset);
      if (group)
        return (
          <div key={`colours-${slot.offset}`} className="tester-colours">
            <ColorSwatches
              profile={profile}
              mode={mode}
              slots={group.slots}
              dimmers={group.dimmers}
              tableOf={tableOf}
              values={values}
              onValues={(changes) => tester.setEach(light.id, changes)}
            />
            {row(slot)}
          </div>
        );
      return row(slot);
    });
  };

  return (
    <section className="tester-panel" aria-label={translate("Testing channels")}>
      <header>
        <h4>{translate("Testing channels")}</h4>
        <button type="button" className="small" title={translate("Follow the show again")} onClick={() => tester.stop(light.id)}>
          {translate("Back to Live")}
        </button>
        <button type="button" className="small" title={translate("Every channel to 0")} onClick={() => tester.zero(light.id)}>
          {translate("Reset Channels")}
        </button>
      </header>
      {TESTER_SECTIONS.map((section) => {
        const slots = mode.slots.filter((s) => channelSection(s.part, s.attr) === section);
        if (slots.length === 0) return null;
        const open = openSections.has(section);
        const runs = channelRuns(slots.map((s) => s.offset + 1));
        return (
          <div key={section} className="tester-section" data-section={section}>
            <button type="button" className="tester-section-toggle" aria-expanded={open} title={runs} onClick={() => toggle(section)}>
              {sectionTitle(section, hasGobo)} <small className="muted">{runs}</small>
            </button>
            {open && section === "beam" && projection && <ProjectionPreview profile={profile} mode={mode} values={() => tester.get(light.id)} />}
            {open && sectionBody(section, slots)}
          </div>
        );
      })}
    </section>
  );
}

/** The channels a picked colour opens when they are closed. */
const OPENING = new Set(["dimmer", "strobe"]);

/**
 * Colour channels of one light and part that mix red, green and blue, by the offset of the
 * first of them, with the dimmer and strobe channels of that light and part that open with a picked colour.
 */
function colourGroupsOf(mode: CompiledMode): Map<number, { slots: Slot[]; dimmers: Slot[] }> {
  const byLight = new Map<string, Slot[]>();
  for (const slot of mode.slots) {
    if (slot.part === "cells" || !isEmitterSlot(slot.attr)) continue;
    const key = `${slot.part}|${(slot.units ?? []).join(",")}`;
    byLight.set(key, [...(byLight.get(key) ?? []), slot]);
  }
  const groups = new Map<number, { slots: Slot[]; dimmers: Slot[] }>();
  for (const [key, slots] of byLight) {
    if (!["red", "green", "blue"].every((c) => slots.some((s) => s.attr === c))) continue;
    const dimmers = mode.slots.filter((s) => OPENING.has(s.attr) && `${s.part}|${(s.units ?? []).join(",")}` === key);
    groups.set(slots[0].offset, { slots, dimmers });
  }
  return groups;
}

const numberOr = (v: unknown, fallback: number): number => (typeof v === "number" && Number.isFinite(v) ? v : fallback);

/** The gobos a light's head holds now, and its prism's facets (5 when unset) and spread. */
function prismLookOf(profile: FixtureProfile, mode: CompiledMode, values: ArrayLike<number>): PrismLook {
  return prismLook(profile, (attr) => {
    const slot = mode.slots.find((s) => s.part === "head" && s.attr === attr);
    return slot ? (values[slot.offset] ?? 0) : undefined;
  });
}

const unitOf = (profile: FixtureProfile, slot: Slot) => (slot.units?.[0] === undefined ? undefined : profile.units?.[slot.units[0]]);

/** A channel's shutter table: the mode's, else its light's, else the fixture's. */
function shutterTableOf(profile: FixtureProfile, mode: CompiledMode, slot: Slot): RangeTable | undefined {
  const key = `${slot.part === "ring" ? "ring" : "head"}.${slot.attr}`;
  return mode.shutter?.[key] ?? unitOf(profile, slot)?.shutter?.[key] ?? profile.shutter?.[key];
}

/** The special control of a channel in place of its slider: a wheel's or a shutter's picker. */
function controlOf(profile: FixtureProfile, mode: CompiledMode, slot: Slot, value: number, look: () => PrismLook, onValue: (v: number) => void) {
  const unit = unitOf(profile, slot);
  const shutter = shutterTableOf(profile, mode, slot);
  const table = shutter ?? (slot.attr === "strobe" && slot.part !== "ring" ? limitTable(strobeOffMaxOf(mode.def, unit), strobeHzOf(mode.def, unit)) : undefined);
  if (table && new Set(table.map((r) => r.kind)).size > 1) return <TablePicker table={table} value={value} onValue={onValue} />;
  if (slot.part === "ring") return undefined;
  const prism = slot.attr === "prism" ? (unit?.rotations ?? profile.rotations)?.["head.prism"] : undefined;
  if (prism && new Set(prism.map((r) => r.kind)).size > 1) return <PrismPicker table={prism} value={value} look={look()} onValue={onValue} />;
  const wheel = unit?.wheels?.[slot.attr] ?? profile.wheels?.[slot.attr];
  return wheel ? <WheelPicker wheel={wheel} attr={slot.attr} value={value} onValue={onValue} /> : undefined;
}
