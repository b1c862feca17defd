// One row of the channel table: a handle that moves it, its number, its function, what its
// values do, and buttons that insert a channel before it or remove it.
import { memo, useState } from "react";
import { translate, useLanguage } from "../../../base/i18n";
import type { Block, FixtureProfile, Mode } from "../../../library/profile";
import { readableName } from "../../../library/readableName";
import type { DialogText } from "../dialogProblems";
import { blockCategory, channelChoices, customChannelName, isDrawnChannel } from "../channelChoices";
import { ChannelValues, type ProfileChange } from "./ChannelValues";

const OTHER = "\u0000other";

/** What a row asks of its table; the same object from one edit to the next. */
export interface RowActions {
  name(block: number, index: number, name: string): void;
  move(block: number, index: number, direction: 1 | -1): void;
  /** The pointer went down on the handle: the table follows it from here. */
  dragStart(block: number, index: number, pointerId: number): void;
  insert(block: number, index: number): void;
  remove(block: number, index: number): void;
  profile(change: ProfileChange): void;
  mode(changes: Partial<Mode>): void;
}

export interface ChannelRowProps {
  draft: FixtureProfile;
  mode: Mode;
  block: Block;
  /** The block's place in the mode and the channel's in the block. */
  at: number;
  index: number;
  name: string;
  number: number;
  position: number;
  problems: readonly DialogText[];
  actions: RowActions;
}

function CustomName({ name, onName }: { name: string; onName(text: string): void }) {
  const [text, setText] = useState<string | null>(null);
  const commit = (): void => {
    if (text !== null && text.trim() !== "") onName(text);
    setText(null);
  };
  return (
    <input
      type="text"
      className="custom-channel"
      aria-label={translate("Channel name")}
      value={text ?? readableName(name)}
      onChange={(event) => setText(event.target.value)}
      onBlur={commit}
      onKeyDown={(event) => {
        if (event.key === "Enter") {
          event.preventDefault();
          commit();
        }
      }}
    />
  );
}

const sameTexts = (a: readonly DialogText[], b: readonly DialogText[]): boolean =>
  a.length === b.length && a.every((t, i) => t.text === b[i].text && t.warning === b[i].warning);

/**
 * Whether a row draws the same: its own channel and block, its problems, and the parts of
 * the draft and mode its values read. Other edits of the draft leave it as it is.
 */
function sameRow(a: ChannelRowProps, b: ChannelRowProps): boolean {
  const [x, y] = [a.draft, b.draft];
  return (
    a.name === b.name &&
    a.number === b.number &&
    a.position === b.position &&
    a.at === b.at &&
    a.index === b.index &&
    a.block === b.block &&
    a.actions === b.actions &&
    sameTexts(a.problems, b.problems) &&
    x.category === y.category &&
    x.units === y.units &&
    x.physical === y.physical &&
    x.shutter === y.shutter &&
    x.rotations === y.rotations &&
    x.wheels === y.wheels &&
    a.mode.strobeOffMax === b.mode.strobeOffMax &&
    a.mode.strobeHz === b.mode.strobeHz &&
    a.mode.programOffMax === b.mode.programOffMax
  );
}

export const ChannelRow = memo(function ChannelRow(props: ChannelRowProps) {
  useLanguage();
  const { draft, mode, block, at, index, name, number, position, problems, actions } = props;
  const category = blockCategory(draft, block);
  const pixel = block.part === "cells";
  const choices = channelChoices(block.part, category, block.channels);
  const custom = !isDrawnChannel(block.part, name, category);
  return (
    <>
      <tr className="channel-row" data-position={position}>
        <td>
          <button
            type="button"
            className="row-handle"
            data-handle={position}
            aria-label={pixel ? translate("Move pixel channel {0}", { 0: number }) : translate("Move channel {0}", { 0: number })}
            title={translate("Drag, or use the arrow keys, to move it")}
            onKeyDown={(event) => {
              if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
              event.preventDefault();
              actions.move(at, index, event.key === "ArrowUp" ? -1 : 1);
            }}
            onPointerDown={(event) => event.button === 0 && actions.dragStart(at, index, event.pointerId)}
          >
            ⠿
          </button>
        </td>
        <td className="row-number">{number}</td>
        <td>
          <select
            className="row-function"
            data-function={position}
            aria-label={translate("Function of channel {0}", { 0: number })}
            value={custom ? OTHER : name}
            onChange={(event) => actions.name(at, index, event.target.value === OTHER ? customChannelName("Other", block.part, category) : event.target.value)}
          >
            {choices.map((c) => (
              <option key={c.name} value={c.name}>
                {c.index === undefined ? translate(c.label) : `${translate(c.label)} ${c.index}`}
              </option>
            ))}
            <option value={OTHER}>{translate("Other (not drawn)…")}</option>
          </select>
          {custom && <CustomName name={name} onName={(text) => actions.name(at, index, customChannelName(text, block.part, category))} />}
        </td>
        <td className="row-values">
          <ChannelValues draft={draft} mode={mode} block={block} name={name} onProfile={actions.profile} onMode={actions.mode} />
        </td>
        <td className="row-actions">
          <button
            type="button"
            className="small"
            aria-label={pixel ? translate("Insert a pixel channel before {0}", { 0: number }) : translate("Insert a channel before {0}", { 0: number })}
            title={translate("Insert a channel here: the ones after it move down one")}
            onClick={() => actions.insert(at, index)}
          >
            +
          </button>
          <button
            type="button"
            className="small"
            aria-label={pixel ? translate("Remove pixel channel {0}", { 0: number }) : translate("Remove channel {0}", { 0: number })}
            title={translate("Remove this channel: the ones after it move up one")}
            onClick={() => actions.remove(at, index)}
          >
            −
          </button>
        </td>
      </tr>
      {problems.length > 0 && (
        <tr className="row-problems">
          <td colSpan={5}>
            {problems.map((p) => (
              <p key={p.text} className={p.warning ? "warning" : "error"}>
                {p.text}
              </p>
            ))}
          </td>
        </tr>
      )}
    </>
  );
}, sameRow);
