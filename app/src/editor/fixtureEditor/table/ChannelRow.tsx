// One row of the channel table: a handle that moves it, its number, its function, what its
// values do, and buttons that insert a channel before it or remove it.
import { useState } from "react";
import { translate } from "../../../i18n";
import type { Block, FixtureProfile, Mode } from "../../../library/profile";
import { readableAttribute } from "../../lights/universeChannelNames";
import type { DialogText } from "../dialogProblems";
import { blockCategory, channelChoices, customChannelName, isDrawnChannel } from "../channelChoices";
import { ChannelValues } from "./ChannelValues";

const OTHER = "\u0000other";

export interface ChannelRowProps {
  draft: FixtureProfile;
  mode: Mode;
  block: Block;
  name: string;
  number: number;
  position: number;
  problems: readonly DialogText[];
  onName(name: string): void;
  onMove(direction: 1 | -1): void;
  /** The pointer went down on the handle: the table follows it from here. */
  onDragStart(pointerId: number): void;
  onInsert(): void;
  onRemove(): void;
  onProfile(profile: FixtureProfile): void;
  onMode(changes: Partial<Mode>): void;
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
      value={text ?? readableAttribute(name)}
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

export function ChannelRow(props: ChannelRowProps) {
  const { draft, mode, block, name, number, position, problems } = props;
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
              props.onMove(event.key === "ArrowUp" ? -1 : 1);
            }}
            onPointerDown={(event) => event.button === 0 && props.onDragStart(event.pointerId)}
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
            onChange={(event) => props.onName(event.target.value === OTHER ? customChannelName("Other", block.part, category) : event.target.value)}
          >
            {choices.map((c) => (
              <option key={c.name} value={c.name}>
                {c.index === undefined ? translate(c.label) : `${translate(c.label)} ${c.index}`}
              </option>
            ))}
            <option value={OTHER}>{translate("Other (not drawn)…")}</option>
          </select>
          {custom && <CustomName name={name} onName={(text) => props.onName(customChannelName(text, block.part, category))} />}
        </td>
        <td className="row-values">
          <ChannelValues draft={draft} mode={mode} block={block} name={name} onProfile={props.onProfile} onMode={props.onMode} />
        </td>
        <td className="row-actions">
          <button
            type="button"
            className="small"
            aria-label={pixel ? translate("Insert a pixel channel before {0}", { 0: number }) : translate("Insert a channel before {0}", { 0: number })}
            title={translate("Insert a channel here: the ones after it move down one")}
            onClick={props.onInsert}
          >
            +
          </button>
          <button
            type="button"
            className="small"
            aria-label={pixel ? translate("Remove pixel channel {0}", { 0: number }) : translate("Remove channel {0}", { 0: number })}
            title={translate("Remove this channel: the ones after it move up one")}
            onClick={props.onRemove}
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
}
