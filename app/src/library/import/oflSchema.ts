// The Open Fixture Library fixture schema, as far as lumvik's conversion reads it.
// Every outside fixture (open library, QLC+, GDTF, manual drafts) arrives in this form.

export type Json = null | boolean | number | string | Json[] | { [key: string]: Json };

export interface OflCapability {
  dmxRange?: [number, number];
  type?: string;
  color?: string;
  colors?: string[];
  comment?: string;
  effectName?: string;
  effectPreset?: string;
  shutterEffect?: string;
  randomTiming?: boolean;
  soundControlled?: boolean;
  speed?: string | number;
  speedStart?: string | number;
  speedEnd?: string | number;
  angle?: string | number;
  angleStart?: string | number;
  angleEnd?: string | number;
  wheel?: string | string[];
  slotNumber?: number;
  slotNumberStart?: number;
  slotNumberEnd?: number;
  switchChannels?: Record<string, string>;
  helpWanted?: string;
  [key: string]: unknown;
}

export interface OflChannel {
  name?: string;
  capability?: OflCapability;
  capabilities?: OflCapability[];
  fineChannelAliases?: string[];
  dmxValueResolution?: string;
  [key: string]: unknown;
}

export interface OflWheelSlot {
  type?: string;
  name?: string;
  colors?: string[];
  [key: string]: unknown;
}

export interface OflInsertBlock {
  insert: string;
  repeatFor: string | string[];
  channelOrder?: string;
  templateChannels: string[];
}

export type OflModeChannel = string | null | OflInsertBlock;

export interface OflMode {
  name?: string;
  shortName?: string;
  channels?: OflModeChannel[];
  channelPixels?: (string | null)[];
  [key: string]: unknown;
}

export interface OflDefinition {
  name?: string;
  categories?: string[];
  comment?: string;
  meta?: { authors?: string[]; [key: string]: unknown };
  links?: { manual?: string[]; [key: string]: unknown };
  physical?: {
    dimensions?: number[];
    lens?: { degreesMinMax?: number[]; [key: string]: unknown };
    focus?: { panMax?: number; tiltMax?: number; [key: string]: unknown };
    [key: string]: unknown;
  };
  matrix?: {
    pixelKeys?: (string | null)[][][];
    pixelCount?: number[];
    pixelGroups?: Record<string, unknown>;
  };
  wheels?: Record<string, { slots?: OflWheelSlot[] }>;
  availableChannels?: Record<string, OflChannel>;
  templateChannels?: Record<string, OflChannel>;
  modes?: OflMode[];
  manufacturerKey?: string;
  fixtureKey?: string;
  [key: string]: unknown;
}

// Who a definition comes from, given by the caller of the conversion.
export type LibraryName = "ofl" | "qlcplus" | "gdtf" | "manual";

export interface SourceDescription {
  library: LibraryName;
  key: string;
  manufacturer: string;
  id?: string;
  version?: string;
  url?: string;
  authors?: string[];
  license?: string;
  uploader?: string;
}
