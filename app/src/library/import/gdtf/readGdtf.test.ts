import { describe, expect, it } from "vitest";
import { dmxByte, dmxOffset } from "./gdtfValues";
import { looksLikeGdtf, readGdtf } from "./readGdtf";

function gdtf(fixtureType: string, attributes = `Name="Tester" Manufacturer="Acme" FixtureTypeID="{ABCDEF12-3456-7890-ABCD-EF1234567890}"`): string {
  return `<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<GDTF DataVersion="1.2"><FixtureType ${attributes}>${fixtureType}</FixtureType></GDTF>`;
}

const dimmerChannel = (offset: string, geometry = "Body") =>
  `<DMXChannel Offset="${offset}" Geometry="${geometry}"><LogicalChannel Attribute="Dimmer"><ChannelFunction Name="Dim" Attribute="Dimmer" DMXFrom="0/1"/></LogicalChannel></DMXChannel>`;
const redChannel = (offset: string, geometry: string) =>
  `<DMXChannel Offset="${offset}" Geometry="${geometry}"><LogicalChannel Attribute="ColorAdd_R"><ChannelFunction Name="R" Attribute="ColorAdd_R" DMXFrom="0/1"/></LogicalChannel></DMXChannel>`;

describe("GDTF values", () => {
  it.each([
    ["32768/2", 128],
    ["255/1", 255],
    ["300", 1],
    ["junk", 0],
    [undefined, 0],
  ])("reads the DMX value %s as %d", (text, value) => {
    expect(dmxByte(text)).toBe(value);
  });

  it.each([
    ["2.1", 513],
    ["7", 7],
    ["0", 1],
    ["x", 1],
  ])("reads the offset %s as %d", (text, value) => {
    expect(dmxOffset(text)).toBe(value);
  });

  it("recognises a GDTF text behind a byte-order mark, declaration and comments", () => {
    expect(looksLikeGdtf("\uFEFF<?xml version='1.0'?>\n<!-- a --><!DOCTYPE x><!-- b -->\n<GDTF DataVersion='1.1'>")).toBe(true);
    expect(looksLikeGdtf("<GDTFX>")).toBe(false);
    expect(looksLikeGdtf("<FixtureDefinition>")).toBe(false);
  });
});

describe("reading a GDTF description", () => {
  it("places two references to one pixel geometry at their break offsets", () => {
    const read = readGdtf(
      gdtf(`<Geometries>
          <Geometry Name="Body"><GeometryReference Name="Pixel 1" Geometry="Pixel"><Break DMXBreak="1" DMXOffset="2"/></GeometryReference>
            <GeometryReference Name="Pixel 2" Geometry="Pixel"><Break DMXBreak="1" DMXOffset="3"/></GeometryReference></Geometry>
          <Geometry Name="Pixel"/>
        </Geometries>
        <DMXModes><DMXMode Name="Mode A" Geometry="Body"><DMXChannels>${dimmerChannel("1")}${redChannel("1", "Pixel")}</DMXChannels></DMXMode></DMXModes>`),
    );
    expect(read.fixture.modes![0].channels).toEqual(["Body_Dimmer", "Pixel 1_ColorAdd_R", "Pixel 2_ColorAdd_R"]);
    expect(read.fixture.modes![0].channelPixels).toEqual([null, "Pixel 1", "Pixel 2"]);
    expect(read.fixture.categories).toEqual(["Pixel Bar"]);
    expect(read.fixtureTypeId).toBe("{abcdef12-3456-7890-abcd-ef1234567890}");
  });

  it("drops a mode past one universe and fails when every mode needs more", () => {
    const body = `<Geometries><Geometry Name="Body"/></Geometries>`;
    const read = readGdtf(
      gdtf(`${body}<DMXModes>
        <DMXMode Name="Big" Geometry="Body"><DMXChannels>${dimmerChannel("513")}</DMXChannels></DMXMode>
        <DMXMode Name="Small" Geometry="Body"><DMXChannels>${dimmerChannel("1")}</DMXChannels></DMXMode></DMXModes>`),
    );
    expect(read.dropped).toEqual(["Big: it needs more than one universe"]);
    expect(read.fixture.modes!.map((m) => m.name)).toEqual(["Small"]);
    expect(() =>
      readGdtf(gdtf(`${body}<DMXModes><DMXMode Name="Big" Geometry="Body"><DMXChannels>${dimmerChannel("600")}</DMXChannels></DMXMode></DMXModes>`)),
    ).toThrow("Its DMX modes need more than one DMX address or universe, which lumvik can't patch yet.");
  });

  it("refuses references that form a cycle", () => {
    expect(() =>
      readGdtf(
        gdtf(`<Geometries><Geometry Name="A"><GeometryReference Name="r" Geometry="B"/></Geometry><Geometry Name="B"><GeometryReference Name="s" Geometry="A"/></Geometry></Geometries>
          <DMXModes><DMXMode Name="M" Geometry="A"><DMXChannels>${dimmerChannel("1", "A")}</DMXChannels></DMXMode></DMXModes>`),
      ),
    ).toThrow("Its geometry references form a cycle.");
  });

  it("reads colour wheels, sizes, beam angles and the pan range", () => {
    const read = readGdtf(
      gdtf(`<Wheels><Wheel Name="Colors"><Slot Name="Open"/><Slot Name="Red" Color="0.64,0.33,21.26"/><Slot Name="Filtered" Filter="f1"/><Slot Name="Plain"/></Wheel></Wheels>
        <Models><Model Name="Base" Length="0.3" Width="0.2" Height="0.1"/><Model Name="Yoke" Length="0.25" Width="0.2" Height="0.3"/><Model Name="Head" Length="0.2" Width="0.2" Height="0.2"/></Models>
        <Geometries><Geometry Name="Base" Model="Base"><Axis Name="Yoke" Model="Yoke"><Axis Name="Head" Model="Head"><Beam Name="Beam" BeamAngle="25"/></Axis></Axis></Geometry></Geometries>
        <DMXModes><DMXMode Name="Std" Geometry="Base"><DMXChannels>
          <DMXChannel Offset="1,2" Geometry="Yoke"><LogicalChannel Attribute="Pan"><ChannelFunction Name="Pan" Attribute="Pan" DMXFrom="0/1" PhysicalFrom="-270" PhysicalTo="270"/></LogicalChannel></DMXChannel>
          <DMXChannel Offset="3" Geometry="Head"><LogicalChannel Attribute="Tilt"><ChannelFunction Name="Tilt" Attribute="Tilt" DMXFrom="0/1" PhysicalFrom="-135" PhysicalTo="135"/></LogicalChannel></DMXChannel>
          <DMXChannel Offset="4" Geometry="Head"><LogicalChannel Attribute="Color1"><ChannelFunction Name="Wheel" Attribute="Color1" Wheel="Colors" DMXFrom="0/1">
            <ChannelSet Name="Open" DMXFrom="0/1" WheelSlotIndex="1"/><ChannelSet Name="Red" DMXFrom="64/1" WheelSlotIndex="2"/></ChannelFunction></LogicalChannel></DMXChannel>
        </DMXChannels></DMXMode></DMXModes>`),
    );
    const slots = read.fixture.wheels!["Color Wheel"].slots!;
    expect(slots[0]).toEqual({ type: "Open", name: "Open" });
    expect(slots[1].colors?.[0]).toMatch(/^#ff/);
    expect(slots[2]).toEqual({ type: "Color", name: "Filtered", colors: [] });
    expect(slots[3]).toEqual({ type: "Color", name: "Plain", colors: ["#ffffff"] });
    expect(read.fixture.physical?.focus).toEqual({ panMax: 540, tiltMax: 270 });
    expect(read.fixture.physical?.lens).toBeUndefined();
    expect(read.fixture.physical?.dimensions).toEqual([300, 500, 200]);
    expect(read.fixture.modes![0].channels).toEqual(["Yoke_Pan", "Yoke_Pan fine", "Head_Tilt", "Head_Color1"]);
    expect(read.fixture.categories).toEqual(["Moving Head"]);
  });

  it.each([["<GDTF/>"], ["not xml <"], [gdtf("")]])("calls %s no GDTF fixture type", (text) => {
    expect(() => readGdtf(text)).toThrow("This isn't a GDTF fixture type.");
  });
});
