import { describe, expect, it } from "vitest";
import { kNotQxf, readQxf } from "./readQxf";

function qxf(body: string, type = "Color Changer"): string {
  return `<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE FixtureDefinition>
<FixtureDefinition xmlns="http://www.qlcplus.org/FixtureDefinition">
 <Creator><Name>Q Light Controller Plus</Name><Author>Someone</Author></Creator>
 <Manufacturer>Acme</Manufacturer>
 <Model>Tester</Model>
 <Type>${type}</Type>
 ${body}
</FixtureDefinition>`;
}

describe("reading a QLC+ definition", () => {
  it("pairs a fine channel with its coarse channel", () => {
    const { fixture } = readQxf(
      qxf(
        `<Channel Name="Pan"><Group Byte="0">Pan</Group></Channel>
         <Channel Name="Pan fine"><Group Byte="1">Pan</Group></Channel>
         <Mode Name="2ch"><Channel Number="0">Pan</Channel><Channel Number="1">Pan fine</Channel></Mode>`,
        "Moving Head",
      ),
    );
    expect(fixture.modes).toEqual([{ name: "2ch", channels: ["Pan", "Pan fine"] }]);
    expect(Object.keys(fixture.availableChannels!)).toEqual(["Pan"]);
    expect(fixture.availableChannels!.Pan.fineChannelAliases).toEqual(["Pan fine"]);
  });

  it("makes a colour wheel channel a wheel of slots", () => {
    const { fixture } = readQxf(
      qxf(`<Channel Name="Color Wheel"><Group Byte="0">Colour</Group>
             <Capability Min="0" Max="9">White</Capability>
             <Capability Min="10" Max="19" Res1="#ff0000">Red</Capability>
             <Capability Min="20" Max="255" Res1="#0000ff">Blue</Capability>
           </Channel>
           <Mode Name="1ch"><Channel Number="0">Color Wheel</Channel></Mode>`),
    );
    expect(fixture.wheels!["Color Wheel"].slots).toEqual([
      { type: "Open" },
      { type: "Color", name: "Red", colors: ["#ff0000"] },
      { type: "Color", name: "Blue", colors: ["#0000ff"] },
    ]);
    expect(fixture.availableChannels!["Color Wheel"].capabilities!.map((c) => [c.type, c.slotNumber])).toEqual([
      ["WheelSlot", 1],
      ["WheelSlot", 2],
      ["WheelSlot", 3],
    ]);
  });

  it("reads a pixel bar's heads as a matrix and fills a missing depth", () => {
    const heads = [0, 1, 2, 3].map((h) => `<Head><Channel>${h}</Channel></Head>`).join("");
    const read = readQxf(
      qxf(
        `<Channel Name="Red" Preset="IntensityRed"/>
         <Mode Name="4ch">${[0, 1, 2, 3].map((n) => `<Channel Number="${n}">Red</Channel>`).join("")}${heads}</Mode>
         <Physical><Dimensions Width="1000" Height="80" Depth="0"/></Physical>`,
        "LED Bar (Pixels)",
      ),
    );
    expect(read.fixture.categories).toEqual(["Pixel Bar"]);
    expect(read.fixture.matrix).toEqual({ pixelCount: [4, 1, 1] });
    expect(read.fixture.physical?.dimensions).toEqual([1000, 80, 80]);
    expect(read.manufacturer).toBe("Acme");
    expect(read.fixture.meta?.authors).toEqual(["Someone"]);
  });

  it.each([
    ["not XML at all", "{}"],
    ["another root", "<Other><Model>x</Model></Other>"],
    ["no model", qxf("<Mode Name='a'/>").replace("<Model>Tester</Model>", "")],
    ["no modes", qxf("")],
  ])("refuses %s", (_label, text) => {
    expect(() => readQxf(text)).toThrow(kNotQxf);
  });
});
