// Reads a channel list pasted from a manual ("1 Dimmer", "Ch 2: Red 0-255", a table
// row copied with tabs) into the channels of one block.
import type { Part } from "../../library/profile";
import { channelChoices, customChannelName } from "./channelChoices";

const RANGE_START = /^[([]?\s*\d+\s*%?\s*(?:-|–|—|~|to)\s*\d+\s*%?/i;
const RANGE_ANYWHERE = /\d+\s*%?\s*(?:-|–|—|~|to)\s*\d+\s*%?/i;
const CHANNEL_PREFIX = /^(?:ch(?:annel)?\.?\s*)?(\d+)\s*(?:[:.)\-–—]\s*|\s+|$)/i;
const HEADER_SUBJECT = /\b(channel|ch|dmx)\b/i;
const HEADER_FIELD = /\b(function|value|values|description|feature)\b/i;
const LETTER = /\p{L}/u;

const looksLikeRange = (cell: string): boolean => RANGE_START.test(cell) && !/^ch/i.test(cell);
const withoutPrefix = (text: string): string => text.replace(CHANNEL_PREFIX, "");

/** The channel name a line of a manual gives, or undefined for value lines, headers and blanks. */
export function readChannelLine(line: string): string | undefined {
  const trimmed = line.trim();
  if (trimmed === "") return undefined;
  let name: string;
  if (trimmed.includes("\t")) {
    const cells = trimmed.split("\t").map((c) => c.trim());
    if (looksLikeRange(cells[0])) return undefined;
    const prefix = CHANNEL_PREFIX.exec(cells[0]);
    const onlyNumber = prefix !== null && prefix[0].trim().length === cells[0].length;
    name = onlyNumber ? (cells.slice(1).find((c) => LETTER.test(c)) ?? "") : cells[0];
    name = withoutPrefix(name);
  } else {
    if (looksLikeRange(trimmed)) return undefined;
    name = withoutPrefix(trimmed);
  }
  const cut = RANGE_ANYWHERE.exec(name);
  if (cut) name = name.slice(0, cut.index);
  name = name.trimEnd().replace(/[([]$/, "").replace(/\s*[-–—:]\s*$/, "").trim();
  if (!LETTER.test(name)) return undefined;
  if (!/\d/.test(trimmed) && HEADER_SUBJECT.test(trimmed) && HEADER_FIELD.test(trimmed)) return undefined;
  return name;
}

/** Function words → channel; "" is a channel lumvik doesn't draw. First match wins. */
const WORD_RULES: readonly [RegExp, string][] = [
  [/\b(pan\s*(?:\/|and|&)?\s*tilt)\b.*\b(speed|time)\b|\b(speed|time)\b.*\bpan\s*(?:\/|and|&)?\s*tilt\b|\bmovement speed\b/, "panTiltSpeed"],
  [/\bpan\b.*\b(fine|16 ?bit|lsb)\b|\bfine\b.*\bpan\b/, "panFine"],
  [/\btilt\b.*\b(fine|16 ?bit|lsb)\b|\bfine\b.*\btilt\b/, "tiltFine"],
  [/\bpan\b/, "pan"],
  [/\btilt\b/, "tilt"],
  [/\b(color|colour)\s*(temp|temperature)\b|\bcct\b/, "colorTemp"],
  [/\b(lens|mirror)\b.*\b(rotation|rotate|spin)\b/, "mirror"],
  [/\bgobo\b.*\b(rotation|rotate|rot|spin|index|angle)\b|\b(rotation|rotate|rot|spin)\b.*\bgobo\b/, "goboRotation"],
  [/\brotating gobo\b|\bgobo\s*2\b/, "rotatingGobo"],
  [/\bgobo\b/, "gobo"],
  [/\bprism\b.*\b(rotation|rotate|spin)\b/, ""],
  [/\bprism\b/, "prism"],
  [/\bfocus\b/, "focus"],
  [/\bzoom\b/, "zoom"],
  [/\bstrobe\b|\bshutter\b|\bflash\b/, "strobe"],
  [/\b(color|colour)\s*(presets?|macros?)\b/, "derbyColor"],
  [/\b(pattern|figure|graphics?)\b/, "laserPattern"],
  [/\bwarm white\b|\bww\b/, "warmWhite"],
  [/\b(cool|cold|pure)?\s*white\b|^w$/, "white"],
  [/\bamber\b|^a$/, "amber"],
  [/\blime\b/, "lime"],
  [/\buv\b|\bultra ?violet\b|\bviolet\b/, "uv"],
  [/\bred\b|^r$/, "red"],
  [/\bgreen\b|^g$/, "green"],
  [/\bblue\b|^b$/, "blue"],
  [/\b(color|colour)\s*wheel\b|^colou?rs?$/, "colorWheel"],
  [/\b(speed|sensitivity|sensitive)\b/, ""],
  [/\b(program|programs|auto|automatic|macro|macros|built ?in|chase|show|sound|music)\b/, "program"],
  [/\b(rotation|rotate|spin)\b/, "rotation"],
  [/\b(master|dimmer|intensity|brightness|dimming)\b/, "dimmer"],
];

/** The drawn channel a name stands for in this block, or undefined when it is none of them. */
export function matchChannelWords(name: string, part: Part, category?: string): string | undefined {
  const words = name.toLowerCase().replace(/[^a-z0-9]+/g, " ").trim();
  const rule = WORD_RULES.find(([pattern]) => pattern.test(words));
  let channel = rule?.[1] ?? "";
  if (channel === "") return undefined;
  const choices = channelChoices(part, category).map((c) => c.name);
  if (channel === "colorWheel" && category === "laser") channel = "laserColor";
  if (channel === "rotatingGobo" && !choices.includes("rotatingGobo")) channel = "gobo";
  return choices.includes(channel) ? channel : undefined;
}

export interface PastedChannel {
  text: string;
  name: string;
  known: boolean;
}

export function parseChannelList(text: string, part: Part, category?: string): PastedChannel[] {
  const rows: PastedChannel[] = [];
  const unknownCounts = new Map<string, number>();
  for (const line of text.split(/\r?\n/)) {
    const read = readChannelLine(line);
    if (read === undefined) continue;
    const known = matchChannelWords(read, part, category);
    if (known !== undefined) {
      rows.push({ text: read, name: known, known: true });
      continue;
    }
    const base = customChannelName(read, part, category);
    const count = (unknownCounts.get(base) ?? 0) + 1;
    unknownCounts.set(base, count);
    rows.push({ text: read, name: count === 1 ? base : `${base}${count}`, known: false });
  }
  return rows;
}

/** The paste box's example. */
export const PASTE_EXAMPLE = ["1 Dimmer", "2 Red", "3 Green", "4 Blue"].join("\n");
