// The scenes side of the send dialog: the scenes with where each goes, and the Static Look
// slots of one bank with the scenes that land there.
import { translatable, translate } from "../../base/i18n";
import type { FixtureSource, StageFixture } from "../project/fixtureSource";
import { isReadyMadeId } from "../readyMade/readyMadeScenes";
import type { SceneLight } from "../../show/sceneRecords/records";
import { sceneThumbnail } from "../readyMade/thumbnails";
import { bankLabel, lookSlotLabel } from "./labels";
import type { SceneRow, ScenesModel } from "./scenesPane";
import { lookBankOf, lookPlaceOf, type LookSlot, type TickMode } from "./sendTypes";
import { StandingTag, TickControl } from "./paneParts";
import { Parts, WithBold } from "./textParts";

type Named = StageFixture & { name: string };

export interface ScenesPaneProps {
  model: ScenesModel;
  scenes: readonly { id: string; name: string; lights: readonly SceneLight[] }[];
  slots: readonly LookSlot[] | null;
  current: { project: string | null; venue: string | null };
  fixtures: readonly Named[];
  library: FixtureSource;
  mode: TickMode;
  onTicks(mode: TickMode): void;
  onTick(id: string, on: boolean): void;
  tab: number | null;
  onTab(bank: number): void;
  onSendNewHere(bank: number): void;
}

const names = (list: readonly { name?: string }[]) => list.map((f) => f.name ?? "").join(", ");
const bankNameOf = (slots: readonly LookSlot[], bank: number) => slots.find((s) => lookBankOf(s.number) === bank)?.bank ?? null;

function Where({ row, slots }: { row: SceneRow; slots: readonly LookSlot[] }) {
  const { build, assignment, standing } = row;
  if (!build) return null;
  const labelOf = (n: number) => lookSlotLabel(n, bankNameOf(slots, lookBankOf(n)));
  const notSetText = build.notSet.length > 0 ? translate("Gobos and prism at Thru: {0}.", { 0: names(build.notSet as Named[]) }) : null;
  if (build.nothing) return <span className="muted">{notSetText ?? translate("None of its fixtures are in this venue")}</span>;
  if (row.ticked && assignment?.slot == null) return <span className="warn">{translate("No room in this bank")}</span>;
  if (row.ticked && assignment?.slot != null) {
    const sent = row.scene.sent;
    const takenTitle = standing?.taken && sent ? translate("{0} holds a look made in SoundSwitch now", { 0: labelOf(sent.slot) }) : undefined;
    const notSetTitle = translate("SoundSwitch's profile of these fixtures doesn't say which attribute drives their gobos or prism");
    return (
      <Parts
        parts={[
          <span>{`→ ${labelOf(assignment.slot)}`}</span>,
          !!takenTitle && <span className="warn" title={takenTitle}>{translate("its slot is taken")}</span>,
          build.notAimed.length > 0 && <span className="warn">{translate("Not aimed: {0}.", { 0: names(build.notAimed as Named[]) })}</span>,
          !!notSetText && <span className="warn" title={notSetTitle}>{notSetText}</span>,
        ]}
      />
    );
  }
  if (standing?.back != null) return <span className="muted">{labelOf(standing.back)}</span>;
  return null;
}

function SceneRowView(props: { row: SceneRow; scene: ScenesPaneProps["scenes"][number]; slots: readonly LookSlot[]; fixtures: readonly Named[]; library: FixtureSource; onTick(id: string, on: boolean): void }) {
  const { row } = props;
  const thumb = sceneThumbnail(props.scene, props.fixtures, props.library);
  const nothing = row.build?.nothing === true;
  return (
    <li className="send-row" data-id={row.scene.id}>
      <input
        type="checkbox"
        aria-label={row.scene.name}
        checked={row.ticked && !nothing}
        disabled={!row.canSend}
        onChange={(event) => props.onTick(row.scene.id, event.target.checked)}
      />
      <span className="send-thumb" style={{ background: thumb.background }} aria-hidden="true" />
      <span className="send-name">{row.scene.name}</span>
      <span className="send-where">
        <Where row={row} slots={props.slots} />
      </span>
      {row.standing && !nothing && <StandingTag state={row.standing.state} context="send state" />}
    </li>
  );
}

export function ScenesPane(props: ScenesPaneProps) {
  const { model } = props;
  const slots = props.slots ?? [];
  const byId = new Map(props.scenes.map((s) => [s.id, s]));
  const own = model.rows.filter((r) => !isReadyMadeId(r.scene.id));
  const ready = model.rows.filter((r) => isReadyMadeId(r.scene.id));
  const banks = [1, 2, 3, 4].filter((b) => slots.some((s) => lookBankOf(s.number) === b));
  const shown = props.tab !== null && banks.includes(props.tab) ? props.tab : model.bank;
  const incoming = new Map<number, SceneRow>();
  for (const r of model.rows) if (r.ticked && r.assignment?.slot != null) incoming.set(r.assignment.slot, r);
  const labelOfBank = (b: number) => bankLabel(b, bankNameOf(slots, b));
  const hasEmpty = (b: number) => slots.some((s) => s.empty && lookBankOf(s.number) === b);
  const renderRow = (row: SceneRow) => (
    <SceneRowView key={row.scene.id} row={row} scene={byId.get(row.scene.id)!} slots={slots} fixtures={props.fixtures} library={props.library} onTick={props.onTick} />
  );
  const ownScene = (slot: LookSlot) =>
    props.scenes.find((s) => {
      const sent = (s as { sent?: { project: string; venue: string; slot: number } }).sent;
      return sent && sent.project === props.current.project && sent.venue === props.current.venue && sent.slot === slot.number;
    });

  return (
    <div className="send-pane">
      <section className="send-list">
        <header>
          <h4>{translate("Scenes")}</h4>
          <TickControl mode={props.mode} pendingLabel={translate("Changed and new")} onTicks={props.onTicks} />
        </header>
        {ready.length > 0 && own.length > 0 && <h5>{translate("Your scenes")}</h5>}
        <ul>{own.map(renderRow)}</ul>
        {ready.length > 0 && <h5>{translate("Ready-made")}</h5>}
        <ul>{ready.map(renderRow)}</ul>
      </section>
      <section className="send-banks">
        <div className="send-tabs" role="tablist" aria-label={translate("Banks")}>
          {banks.map((b) => {
            const landing = model.rows.filter((r) => r.ticked && r.assignment?.slot != null && lookBankOf(r.assignment.slot) === b).length;
            return (
              <button key={b} type="button" role="tab" aria-selected={b === shown} onClick={() => props.onTab(b)}>
                {labelOfBank(b)}
                {landing > 0 && ` +${landing}`}
                {!hasEmpty(b) && ` ${translate("a bank\u0004full")}`}
              </button>
            );
          })}
        </div>
        <p className="send-hint">
          <WithBold text={translatable("New scenes go to {0}")} bold={labelOfBank(model.bank)} />
          {shown !== model.bank && hasEmpty(shown) && (
            <>
              {" · "}
              <button type="button" className="link" onClick={() => props.onSendNewHere(shown)}>
                {translate("Send new ones here")}
              </button>
            </>
          )}
        </p>
        <p className="send-legend">
          <span className="tag new">{translate("slot\u0004new")}</span>
          <span className="tag update">{translate("slot\u0004update")}</span>
          <span className="tag kept">{translate("made in SoundSwitch, kept")}</span>
        </p>
        <ol className="send-grid">
          {slots
            .filter((s) => lookBankOf(s.number) === shown)
            .sort((a, b) => a.number - b.number)
            .map((slot) => {
              const coming = incoming.get(slot.number);
              const scene = coming ? byId.get(coming.scene.id) : slot.own ? ownScene(slot) : undefined;
              const thumb = scene ? sceneThumbnail(scene, props.fixtures, props.library) : null;
              const state = coming ? (coming.assignment!.update ? "update" : "new") : slot.empty ? "empty" : slot.own ? "own" : "kept";
              return (
                <li key={slot.number} className={`send-cell ${state}`} data-slot={slot.number}>
                  <span className="send-place">{lookPlaceOf(slot.number)}</span>
                  {thumb && <span className="send-thumb" style={{ background: thumb.background }} aria-hidden="true" />}
                  <span className="send-cell-name">{coming || scene ? scene!.name : slot.empty ? translate("Empty") : slot.name}</span>
                  {coming && <span className={`tag ${state}`}>{translate(coming.assignment!.update ? "slot\u0004update" : "slot\u0004new")}</span>}
                </li>
              );
            })}
        </ol>
      </section>
    </div>
  );
}
