// One place that configures fast-xml-parser for fixture files: attributes kept, values
// as text, entity expansion off (a fixture file must not be able to grow or reach out).

import { XMLParser } from "fast-xml-parser";

// Far above any fixture file; the parser and every reader after it recurse once per level.
export const maxXmlDepth = 512;

// Whether elements nest deeper than `limit` (tags counted outside comments, CDATA and
// declarations; a self-closing tag is no level).
export function xmlNestsDeeperThan(text: string, limit = maxXmlDepth): boolean {
  const markup = /<!--[\s\S]*?-->|<!\[CDATA\[[\s\S]*?\]\]>|<[!?][^>]*>|<(\/?)[^>]*?(\/?)>/g;
  let depth = 0;
  for (const [tag, closing, selfClosing] of text.matchAll(markup)) {
    if (tag.startsWith("<!") || tag.startsWith("<?")) continue;
    if (closing) depth = Math.max(0, depth - 1);
    else if (!selfClosing && ++depth > limit) return true;
  }
  return false;
}

export function parseXml(text: string, options: { attributePrefix: string; lists: readonly string[] }): unknown {
  if (xmlNestsDeeperThan(text)) throw new Error(`nested deeper than ${maxXmlDepth} levels`);
  const lists = new Set(options.lists);
  const parser = new XMLParser({
    ignoreAttributes: false,
    attributeNamePrefix: options.attributePrefix,
    textNodeName: "#text",
    parseTagValue: false,
    parseAttributeValue: false,
    processEntities: false,
    htmlEntities: false,
    ignoreDeclaration: true,
    ignorePiTags: true,
    removeNSPrefix: true,
    trimValues: true,
    isArray: (name) => lists.has(name),
  });
  return parser.parse(text, true);
}

export type XmlNode = Record<string, unknown>;

export function asNode(value: unknown): XmlNode | undefined {
  return value && typeof value === "object" && !Array.isArray(value) ? (value as XmlNode) : undefined;
}

export function asList(value: unknown): XmlNode[] {
  if (Array.isArray(value)) return value.map(asNode).filter((n): n is XmlNode => n !== undefined);
  const node = asNode(value);
  return node ? [node] : [];
}

// An element's text: a plain string, or the "#text" of an element with attributes.
export function textOf(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "number") return String(value);
  const node = asNode(value);
  const text = node?.["#text"];
  return typeof text === "string" ? text : typeof text === "number" ? String(text) : "";
}
