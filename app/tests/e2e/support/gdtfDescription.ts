// A small GDTF description (the description.xml of a .gdtf zip) of an RGB fixture by "Acme":
// a 3-channel "Basic" mode and a 1-channel "Dimmer" mode.
export const gdtfDescription = (name: string, id: string) => `<?xml version="1.0" encoding="UTF-8"?>
<GDTF DataVersion="1.2"><FixtureType Name="${name}" Manufacturer="Acme" FixtureTypeID="${id}">
  <Geometries><Geometry Name="Body"><Beam Name="Beam"/></Geometry></Geometries>
  <DMXModes>
    <DMXMode Name="Basic" Geometry="Body"><DMXChannels>
      <DMXChannel Offset="1" Geometry="Body"><LogicalChannel Attribute="ColorAdd_R"><ChannelFunction Name="R" Attribute="ColorAdd_R" DMXFrom="0/1"/></LogicalChannel></DMXChannel>
      <DMXChannel Offset="2" Geometry="Body"><LogicalChannel Attribute="ColorAdd_G"><ChannelFunction Name="G" Attribute="ColorAdd_G" DMXFrom="0/1"/></LogicalChannel></DMXChannel>
      <DMXChannel Offset="3" Geometry="Body"><LogicalChannel Attribute="ColorAdd_B"><ChannelFunction Name="B" Attribute="ColorAdd_B" DMXFrom="0/1"/></LogicalChannel></DMXChannel>
    </DMXChannels></DMXMode>
    <DMXMode Name="Dimmer" Geometry="Body"><DMXChannels>
      <DMXChannel Offset="1" Geometry="Body"><LogicalChannel Attribute="Dimmer"><ChannelFunction Name="Dim" Attribute="Dimmer" DMXFrom="0/1"/></LogicalChannel></DMXChannel>
    </DMXChannels></DMXMode>
  </DMXModes></FixtureType></GDTF>`;
