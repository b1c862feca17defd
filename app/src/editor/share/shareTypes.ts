// The GDTF Share list as the native side gives it: one row per fixture file revision.

export interface ShareFixture {
  rid: number;
  uuid: string;
  manufacturer: string;
  fixture: string;
  revision: string;
  /** "Manuf." when the manufacturer uploaded it. */
  uploader: string;
  creator: string;
  lastModified: number;
  filesize: number;
  /** [mode name, footprint in channels] */
  modes: [string, number][];
  name?: string;
  longName?: string;
}

export interface ShareListValue {
  /** Unix seconds of the last fetch or confirmation. */
  fetchedAt: number;
  fixtures: ShareFixture[];
}

/** A rejection of the GDTF Share commands: {code, message}, or a plain text. */
export type ShareRejection = { code: string; message: string } | string | unknown;

export type UploaderKind = "manufacturer" | "user";

export function uploaderKind(row: Pick<ShareFixture, "uploader">): UploaderKind {
  return row.uploader === "Manuf." ? "manufacturer" : "user";
}

/** The list answer, checked: rows that are not of the shape are dropped. */
export function readShareList(value: unknown): ShareListValue | null {
  if (!value || typeof value !== "object") return null;
  const record = value as { fetchedAt?: unknown; fixtures?: unknown };
  if (typeof record.fetchedAt !== "number" || !Array.isArray(record.fixtures)) return null;
  const fixtures = record.fixtures.filter(
    (row): row is ShareFixture =>
      !!row &&
      typeof row === "object" &&
      typeof (row as ShareFixture).rid === "number" &&
      typeof (row as ShareFixture).uuid === "string" &&
      typeof (row as ShareFixture).manufacturer === "string" &&
      typeof (row as ShareFixture).fixture === "string" &&
      Array.isArray((row as ShareFixture).modes),
  );
  return { fetchedAt: record.fetchedAt, fixtures };
}
