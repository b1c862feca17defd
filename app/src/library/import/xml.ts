// One place that configures fast-xml-parser for fixture files: attributes kept, values
// as text, entity expansion off (a fixture file must not be able to grow or reach out).

import { XMLParser } from "fast-xml-parser";

export function parseXml(text: string, options: { attributePrefix: string; lists: readonly string[] }): unknown {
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
