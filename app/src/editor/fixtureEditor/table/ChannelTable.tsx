// The channel table of one mode: a section per block, a row per channel, the controls
// that add, paste, move and remove channels and blocks. Every edit hands new blocks (with
// what happened to the rows, so notes can follow them) or a changed profile to the dialog.
import { useEffect, useMemo, useRef, useState, type PointerEvent } from "react";
import { translate } from "../../../base/i18n";
import type { Block, FixtureProfile, Mode, UnitKind } from "../../../library/profile";
import { NumberField } from "../fields/NumberField";
import { blockCategory, blockUnitIds } from "../channelChoices";
import { type DialogText, rowKey } from "../dialogProblems";
import type { RowEdit } from "../helpNotes";
import { insertChannel, moveBlock, moveRow, moveRowTo, nextChannel, removeChannel } from "../rowEditing";
import { modeRows, rowNumber, rowOffsets, rowPosition, type Row } from "../rows";
import { starterChannels } from "../units";
import { ChannelRow, type RowActions } from "./ChannelRow";
import { PasteBox } from "./PasteBox";

export interface ChannelTableProps {
  draft: FixtureProfile;
  mode: Mode;
  rowProblems: ReadonlyMap<string, readonly DialogText[]>;
  blockProblems: ReadonlyMap<number, readonly DialogText[]>;
  onBlocks(blocks: Block[], edit?: RowEdit): void;
  onProfile(profile: FixtureProfile): void;
  onMode(changes: Partial<Mode>): void;
  onFocusRow(row: Row | null): void;
}

const MAX_PIXELS = 170;
const NO_PROBLEMS: readonly DialogText[] = [];

function sectionName(draft: FixtureProfile, block: Block): string {
  if (draft.category === "multi") {
    const names = blockUnitIds(block).map((id) => draft.units?.find((u) => u.id === id)?.name ?? id);
    return names.length > 0 ? names.join(", ") : translate("No light");
  }
  if (block.part === "cells") return translate("Each pixel × {0}", { 0: block.repeat ?? 1 });
  if (block.part === "ring") return translate("Ring");
  return translate("Main channels");
}

function Problems({ list }: { list: readonly DialogText[] }) {
  return (
    <>
      {list.map((p) => (
        <p key={p.text} className={p.warning ? "warning" : "error"}>
          {p.text}
        </p>
      ))}
    </>
  );
}

export function ChannelTable({ draft, mode, rowProblems, blockProblems, onBlocks, onProfile, onMode, onFocusRow }: ChannelTableProps) {
  const [pasting, setPasting] = useState<number | null>(null);
  const table = useRef<HTMLTableElement>(null);
  // What gets the focus once the edit is drawn: a row's handle or function.
  const focusNext = useRef<string | null>(null);
  // The row being dragged (its position now), and whether its last move is drawn yet.
  const dragging = useRef<{ position: number; drawn: boolean } | null>(null);
  useEffect(() => {
    if (dragging.current) dragging.current.drawn = true;
    const selector = focusNext.current;
    if (!selector) return;
    focusNext.current = null;
    table.current?.querySelector<HTMLElement>(selector)?.focus();
  });

  const multi = draft.category === "multi";
  const blocks = mode.blocks;
  const rows = modeRows(mode);
  // The position of each block's first row (rows run block by block).
  const starts: number[] = [];
  blocks.reduce((n, block) => (starts.push(n), n + block.channels.length), 0);
  const hasCells = blocks.some((b) => b.part === "cells");
  const hasHead = blocks.some((b) => b.part === "head");
  const edit = (kind: "removed" | "inserted", at: number): RowEdit => ({ modeId: mode.id, kind, at });

  const moved = (result: { blocks: Block[]; at: Row } | undefined, from: number): void => {
    if (!result) return;
    const to = rowPosition({ blocks: result.blocks }, result.at);
    focusNext.current = `[data-handle="${to}"]`;
    onBlocks(result.blocks, { modeId: mode.id, kind: "moved", from, to });
  };
  const onDragMove = (event: PointerEvent): void => {
    const drag = dragging.current;
    if (!drag || !drag.drawn || event.buttons !== 1) return;
    const element = document.elementFromPoint(event.clientX, event.clientY)?.closest<HTMLElement>("[data-position]");
    const row = rows[drag.position];
    if (!element || !row || Number(element.dataset.position) === drag.position) return;
    const result = moveRowTo(mode, row, Number(element.dataset.position), multi);
    if (!result) return;
    const from = drag.position;
    dragging.current = { position: rowPosition({ blocks: result.blocks }, result.at), drawn: false };
    moved(result, from);
  };
  const setBlock = (b: number, block: Block | null): void => {
    const next = blocks.flatMap((x, i) => (i === b ? (block ? [block] : []) : [x]));
    onBlocks(next);
  };

  // The rows' actions work on the table as it was last drawn; the rows keep one object, so a
  // row the edit leaves as it was isn't drawn again.
  const current: RowActions = {
    name: (b, index, next) => onBlocks(blocks.map((x, i) => (i === b ? { ...x, channels: x.channels.map((c, j) => (j === index ? next : c)) } : x))),
    move: (b, index, direction) => moved(moveRow(mode, { block: b, index }, direction, multi), rowPosition(mode, { block: b, index })),
    dragStart: (b, index, pointerId) => {
      dragging.current = { position: rowPosition(mode, { block: b, index }), drawn: true };
      table.current?.setPointerCapture?.(pointerId);
    },
    insert: (b, index) => onBlocks(insertChannel(blocks, { block: b, index }, nextChannel(draft, blocks[b])), edit("inserted", rowPosition(mode, { block: b, index }))),
    remove: (b, index) => onBlocks(removeChannel(blocks, { block: b, index }), edit("removed", rowPosition(mode, { block: b, index }))),
    profile: (change) => onProfile(change(draft)),
    mode: (changes) => onMode(changes),
  };
  const latest = useRef(current);
  latest.current = current;
  const actions = useMemo<RowActions>(
    () => ({
      name: (...a) => latest.current.name(...a),
      move: (...a) => latest.current.move(...a),
      dragStart: (...a) => latest.current.dragStart(...a),
      insert: (...a) => latest.current.insert(...a),
      remove: (...a) => latest.current.remove(...a),
      profile: (change) => latest.current.profile(change),
      mode: (changes) => latest.current.mode(changes),
    }),
    [],
  );

  const section = (block: Block, b: number) => {
    const problems = blockProblems.get(b) ?? [];
    const lone = !multi && blocks.length === 1 && block.part === "head";
    const units = blockUnitIds(block);
    const neighbour = (direction: 1 | -1): Block | undefined => blocks[b + direction];
    const canMove = (direction: 1 | -1): boolean => !multi && hasCells && block.part !== "cells" && neighbour(direction) !== undefined && neighbour(direction)?.part !== block.part;
    const first = rowOffsets(mode, { block: b, index: 0 })[0];
    const size = block.channels.length * (block.part === "cells" ? (block.repeat ?? 1) : 1);
    return (
      <tbody key={b} className="channel-section" data-block={b}>
        {(!lone || problems.length > 0) && (
          <tr className="section-header">
            <th colSpan={5}>
              {!lone && <span className="section-name">{sectionName(draft, block)}</span>}
              {multi && (
                <details className="section-lights">
                  <summary>{translate("Change")}</summary>
                  {(draft.units ?? []).map((unit) => (
                    <label key={unit.id} className="check">
                      <input
                        type="checkbox"
                        checked={units.includes(unit.id)}
                        onChange={(event) => {
                          const ids = event.target.checked ? [...units, unit.id] : units.filter((id) => id !== unit.id);
                          const { unit: _old, ...rest } = block;
                          setBlock(b, ids.length === 0 ? rest : { ...rest, unit: ids.length === 1 ? ids[0] : ids });
                        }}
                      />
                      {unit.name}
                    </label>
                  ))}
                  <button type="button" className="small" title={translate("Remove these channels")} onClick={() => setBlock(b, null)}>
                    {translate("Remove the channels of {0}", { 0: sectionName(draft, block) })}
                  </button>
                </details>
              )}
              {block.part === "cells" && (
                <span className="section-cells">
                  <NumberField label={translate("Pixels")} value={block.repeat ?? 1} min={1} max={MAX_PIXELS} strict onValue={(repeat) => setBlock(b, { ...block, repeat })} />
                  <span className="muted">
                    {translate("channels")} {first !== undefined ? `${first + 1}–${first + size}` : ""}
                  </span>
                  <button type="button" className="small" onClick={() => setBlock(b, null)}>
                    {translate("Remove Pixels")}
                  </button>
                </span>
              )}
              {canMove(1) && (
                <button type="button" className="small" title={translate("Where your manual lists them: before or after the pixels")} onClick={() => onBlocks(moveBlock(blocks, b, 1))}>
                  {translate("Move After the Pixels")}
                </button>
              )}
              {canMove(-1) && (
                <button type="button" className="small" title={translate("Where your manual lists them: before or after the pixels")} onClick={() => onBlocks(moveBlock(blocks, b, -1))}>
                  {translate("Move Before the Pixels")}
                </button>
              )}
              <Problems list={problems} />
            </th>
          </tr>
        )}
        {block.channels.map((name, index) => {
          const row = { block: b, index };
          return (
            <ChannelRow
              key={`${index}:${name}`}
              draft={draft}
              mode={mode}
              block={block}
              at={b}
              index={index}
              name={name}
              number={rowNumber(mode, row)}
              position={starts[b] + index}
              problems={rowProblems.get(rowKey(row)) ?? NO_PROBLEMS}
              actions={actions}
            />
          );
        })}
        <tr className="section-foot">
          <td colSpan={5}>
            {pasting === b ? (
              <PasteBox
                part={block.part}
                category={blockCategory(draft, block)}
                onCancel={() => setPasting(null)}
                onUse={(names) => {
                  setPasting(null);
                  setBlock(b, { ...block, channels: names });
                }}
              />
            ) : (
              <>
                <button
                  type="button"
                  className="small"
                  onClick={() => {
                    const at = rows.filter((r) => r.block <= b).length;
                    focusNext.current = `[data-function="${at}"]`;
                    onBlocks(insertChannel(blocks, { block: b, index: block.channels.length }, nextChannel(draft, block)), edit("inserted", at));
                  }}
                >
                  {translate("Add Channel")}
                </button>
                <button type="button" className="small" onClick={() => setPasting(b)}>
                  {translate("Paste channel list…")}
                </button>
              </>
            )}
          </td>
        </tr>
      </tbody>
    );
  };

  return (
    <div className="channel-table-box">
      <table
        className="channel-table"
        ref={table}
        onFocus={(event) => {
          const element = (event.target as HTMLElement).closest<HTMLElement>("[data-position]");
          const row = element ? rows[Number(element.dataset.position)] : undefined;
          onFocusRow(row ?? null);
        }}
        onPointerMove={onDragMove}
        onPointerUp={() => (dragging.current = null)}
        onPointerCancel={() => (dragging.current = null)}
        onBlur={(event) => {
          if (!event.currentTarget.contains(event.relatedTarget as Node | null)) onFocusRow(null);
        }}
      >
        <thead>
          <tr>
            <th>{translate("Move")}</th>
            <th>{translate("Ch")}</th>
            <th>{translate("Function")}</th>
            <th>{translate("What the values do")}</th>
            <th>{translate("Actions")}</th>
          </tr>
        </thead>
        {blocks.map(section)}
      </table>
      <div className="channel-table-foot">
        {multi ? (
          <label className="field">
            <span>{translate("Add channels for")}</span>
            <select
              value=""
              onChange={(event) => {
                const unit = draft.units?.find((u) => u.id === event.target.value);
                if (unit) onBlocks([...blocks, { part: "head", unit: unit.id, channels: starterChannels(unit.kind as UnitKind) }]);
              }}
            >
              <option value="">{translate("Choose a light…")}</option>
              {(draft.units ?? []).map((u) => (
                <option key={u.id} value={u.id}>
                  {u.name}
                </option>
              ))}
            </select>
          </label>
        ) : (
          <>
            {!hasCells && (
              <button type="button" className="small" onClick={() => onBlocks([...blocks, { part: "cells", repeat: 8, channels: ["red", "green", "blue"] }])}>
                {translate("Pixels")}
              </button>
            )}
            {!hasHead && (
              <button type="button" className="small" onClick={() => onBlocks([{ part: "head", channels: ["dimmer"] }, ...blocks])}>
                {translate("Add Main Channels")}
              </button>
            )}
          </>
        )}
      </div>
    </div>
  );
}
