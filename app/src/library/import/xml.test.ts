import { describe, expect, it } from "vitest";

import { maxXmlDepth, parseXml, xmlNestsDeeperThan } from "./xml";
import { kNotQxf, readQxf } from "./readQxf";

const nested = (depth: number, inner = "") => "<a>".repeat(depth) + inner + "</a>".repeat(depth);

describe("the depth limit on fixture XML", () => {
  it.each([
    ["a real file's depth", `<?xml version="1.0"?><!-- a --><F><M a="1"><C/><C>x</C></M></F>`, false],
    ["exactly the limit", nested(maxXmlDepth), false],
    ["one past it", nested(maxXmlDepth + 1), true],
    ["self-closing tags are no level", nested(maxXmlDepth, "<b/>".repeat(1000)), false],
    ["tags inside comments and CDATA do not count", nested(maxXmlDepth, `<!-- <c> --><![CDATA[<c><c>]]>`), false],
  ])("%s", (_, text, deeper) => {
    expect(xmlNestsDeeperThan(text)).toBe(deeper);
  });

  it("refuses a file nested 100,000 deep before parsing it, with a clear error", () => {
    expect(() => parseXml(nested(100_000), { attributePrefix: "", lists: [] })).toThrow("nested deeper than 512 levels");
    expect(() => readQxf(`<FixtureDefinition>${nested(100_000)}</FixtureDefinition>`)).toThrow(kNotQxf);
  });
});
