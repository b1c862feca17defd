// The autoloops side of the send dialog: the autoloops with where each goes, and the 32
// autoloop slots of one bank, where the autoloop being placed is put with a click.
import { translatable, translate } from "../../base/i18n";
import type { FixtureSource, StageFixture } from "../project/fixtureSource";
import { isReadyMadeId } from "../readyMade/readyMadeScenes";
import type { AutoloopBody } from "../../show/sceneRecords/records";
import { autoloopStrip, gradientCss } from "../readyMade/thumbnails";
import type { AutoloopsModel, LoopRow } from "./autoloopsPane";
import { autoloopSlotLabel, bankLabel } from "./labels";
import type { AutoloopSlot, TickMode } from "./sendTypes";
import { StandingTag, TickControl } from "./paneParts";
import { Parts, WithBold } from "./textParts";
import { autoloopGridOrder, canPlaceIn, shownAutoloopBank } from "./ticks";

type Named = StageFixture & { name: string };

export interface AutoloopsPaneProps {
  model: AutoloopsModel;
  loops: readonly ({ id: string; name: string } & AutoloopBody)[];
  slots: readonly AutoloopSlot[] | null;
  fixtures: readonly Named[];
  library: FixtureSource;
  mode: TickMode;
  onTicks(mode: TickMode): void;
  onTick(id: string, on: boolean): void;
  /** Makes that autoloop the one being placed. */
  onPlace(id: string): void;
  onSlot(slot: number): void;
  tab: number | null;
  onTab(bank: number): void;
}

const names = (list: readonly { name?: string }[]) => list.map((f) => f.name ?? "").join(", ");

function Where({ row, slots }: { row: LoopRow; slots: readonly AutoloopSlot[] }) {
  const { build, assignment, standing } = row;
  if (!build) return null;
  const label = (n: number) => {
    const slot = slots.find((s) => s.number === n);
    return slot ? autoloopSlotLabel(slot) : "";
  };
  if (build.nothing) return <span className="muted">{translate("autoloops\u0004None of its fixtures are in this venue")}</span>;
  if (build.problem) {
    const text = build.problem.step !== null
      ? translate("lumvik can’t send it as it is: step {0}", { 0: build.problem.step + 1 })
      : translate("lumvik can’t send it as it is");
    return <span className="warn" title={build.problem.what}>{text}</span>;
  }
  if (row.ticked && assignment?.slot == null) {
    return <span className="warn">{standing?.taken ? translate("Its slot is yours in SoundSwitch now: choose another") : translate("Choose a slot")}</span>;
  }
  if (row.ticked && assignment?.slot != null) {
    return (
      <Parts
        parts={[
          <span>{`→ ${label(assignment.slot)}`}</span>,
          assignment.update ? <span>{translate("updates the one sent before")}</span> : assignment.replaces !== null && <span>{translate("replaces {0}", { 0: assignment.replaces })}</span>,
          !!standing?.taken && !!row.loop.sent && (
            <span className="warn" title={translate("The autoloop it was sent to is yours in SoundSwitch now")}>{translate("autoloops\u0004its slot is taken")}</span>
          ),
          build.notAimed.length > 0 && <span className="warn">{translate("Not aimed: {0}.", { 0: names(build.notAimed as Named[]) })}</span>,
        ]}
      />
    );
  }
  if (standing && standing.state !== "new" && standing.back !== null) return <span className="muted">{label(standing.back)}</span>;
  if (standing?.taken) return <span className="warn">{translate("Its slot is yours in SoundSwitch now")}</span>;
  return <span className="muted">{translate("Tick it to choose where it goes")}</span>;
}

export function AutoloopsPane(props: AutoloopsPaneProps) {
  const { model } = props;
  const slots = props.slots ?? [];
  const byId = new Map(props.loops.map((l) => [l.id, l]));
  const own = model.rows.filter((r) => !isReadyMadeId(r.loop.id));
  const ready = model.rows.filter((r) => isReadyMadeId(r.loop.id));
  const assigned = new Map(model.rows.map((r) => [r.loop.id, r.assignment ?? { slot: null, update: false, replaces: null }]));
  const shown = shownAutoloopBank(props.tab, model.placed, model.ticked, assigned, slots);
  const bankName = (b: number) => slots.find((s) => s.bank === b)?.bankName ?? null;
  const incoming = new Map<number, LoopRow>();
  for (const r of model.rows) if (r.ticked && r.assignment?.slot != null) incoming.set(r.assignment.slot, r);
  const placedRow = model.rows.find((r) => r.loop.id === model.placed);
  const placedBack = placedRow?.standing?.back ?? null;

  const renderRow = (row: LoopRow) => {
    const loop = byId.get(row.loop.id)!;
    return (
      <li key={row.loop.id} className={`send-row${row.loop.id === model.placed ? " current" : ""}`} aria-current={row.loop.id === model.placed || undefined} data-id={row.loop.id}>
        <input type="checkbox" aria-label={row.loop.name} checked={row.ticked} disabled={!row.canSend} onChange={(e) => props.onTick(row.loop.id, e.target.checked)} />
        <button
          type="button"
          className="send-place-button"
          disabled={!row.canSend}
          onClick={() => (row.ticked ? props.onPlace(row.loop.id) : props.onTick(row.loop.id, true))}
        >
          <span className="send-strip" style={{ background: gradientCss(autoloopStrip(loop, props.fixtures, props.library)) }} aria-hidden="true" />
          <span className="send-name">{row.loop.name}</span>
        </button>
        <span className="send-where">
          <Where row={row} slots={slots} />
        </span>
        {row.standing && row.canSend && <StandingTag state={row.standing.state} context="autoloops" />}
      </li>
    );
  };

  return (
    <div className="send-pane">
      <section className="send-list">
        <header>
          <h4>{translate("Autoloops")}</h4>
          <TickControl mode={props.mode} pendingLabel={translate("autoloops\u0004Changed and new")} onTicks={props.onTicks} />
        </header>
        <h5>{translate("Your autoloops")}</h5>
        <ul>{own.map(renderRow)}</ul>
        {ready.length > 0 && <h5>{translate("autoloops\u0004Ready-made")}</h5>}
        <ul>{ready.map(renderRow)}</ul>
      </section>
      <section className="send-banks">
        <div className="send-tabs" role="tablist" aria-label={translate("Banks")}>
          {[0, 1, 2, 3].map((b) => {
            const landing = model.rows.filter((r) => r.ticked && r.assignment?.slot != null && slots.find((s) => s.number === r.assignment!.slot)?.bank === b).length;
            return (
              <button key={b} type="button" role="tab" aria-selected={b === shown} onClick={() => props.onTab(b)}>
                {bankLabel(b + 1, bankName(b))}
                {landing > 0 && ` +${landing}`}
              </button>
            );
          })}
        </div>
        <p className="send-hint">
          {placedRow && (
            <>
              <WithBold text={translatable("Click an empty slot or a factory autoloop for {0}.")} bold={placedRow.loop.name} />{" "}
            </>
          )}
          {translate("A factory autoloop is replaced in every venue of the project; the ones you made in SoundSwitch are kept.")}
        </p>
        <p className="send-legend">
          <span className="tag new">{translate("autoloops\u0004new")}</span>
          <span className="tag update">{translate("autoloops\u0004update")}</span>
          <span className="tag empty">{translate("empty, or factory: can be replaced")}</span>
          <span className="tag kept">{translate("made in SoundSwitch, kept")}</span>
        </p>
        <ol className="send-grid">
          {autoloopGridOrder(slots.filter((s) => s.bank === shown)).map((slot) => {
            const coming = incoming.get(slot.number);
            const placing = model.placed !== null && canPlaceIn(slot, placedBack);
            const click = coming ? () => props.onPlace(coming.loop.id) : placing ? () => props.onSlot(slot.number) : undefined;
            const state = coming ? (coming.assignment!.update ? "update" : "new") : slot.state;
            const title =
              slot.state === "emptyNotFilled" && !coming
                ? translate("lumvik can’t fill this slot yet. In SoundSwitch, Populate Empty Slots fills it first.")
                : slot.state === "other" && !coming
                  ? translate("{0}: made in SoundSwitch, kept", { 0: slot.name ?? "" })
                  : undefined;
            return (
              <li key={slot.number} data-slot={slot.number}>
                <button type="button" className={`send-cell ${state}`} disabled={!click} title={title} onClick={click}>
                  <span className="send-place">{slot.place ?? ""}</span>
                  {coming ? (
                    <>
                      <span className="send-cell-name">{coming.loop.name}</span>
                      {coming.assignment!.replaces !== null && <span className="send-sub">{translate("replaces {0}", { 0: coming.assignment!.replaces })}</span>}
                      <span className={`tag ${state}`}>{translate(coming.assignment!.update ? "autoloops\u0004update" : "autoloops\u0004new")}</span>
                    </>
                  ) : slot.state === "empty" || slot.state === "emptyNotFilled" ? (
                    <span className="send-cell-name">{translate("Empty")}</span>
                  ) : (
                    <span className="send-cell-name">
                      {slot.name}
                      {slot.state === "other" && <span className="send-lock" aria-label={translate("autoloops\u0004Kept")}>🔒</span>}
                    </span>
                  )}
                </button>
              </li>
            );
          })}
        </ol>
      </section>
    </div>
  );
}
