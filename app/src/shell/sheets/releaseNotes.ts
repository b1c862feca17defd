// Release notes as the update sheet draws them: sections by kind, from the structured
// list of releases when it covers the new version, else from the notes' plain text.
// Notes come from the network: they stay text, never markup.

export type NoteKind = "breaking" | "new" | "improved" | "fixed" | "other";

export interface NoteSection {
  title: string;
  kind: NoteKind;
  items: string[];
  text: string[];
}

export interface ReleaseNote {
  type?: unknown;
  text?: unknown;
}
export interface ReleaseEntry {
  version?: unknown;
  notes?: unknown;
}

export interface NotesOfOffer {
  version: string;
  currentVersion: string;
  notes: string;
  releaseNotes: readonly unknown[];
}

const KIND_ORDER: readonly NoteKind[] = ["breaking", "new", "improved", "fixed", "other"];
const byKind = (sections: NoteSection[]) =>
  sections.map((section, at) => ({ section, at })).sort((a, b) => KIND_ORDER.indexOf(a.section.kind) - KIND_ORDER.indexOf(b.section.kind) || a.at - b.at).map((x) => x.section);

/** Three groups of digits joined by points, as numbers; null when not such a version. */
function versionOf(text: unknown): [number, number, number] | null {
  if (typeof text !== "string" || !/^\d+\.\d+\.\d+$/.test(text)) return null;
  const [a, b, c] = text.split(".").map(Number);
  return [a, b, c];
}
function compare(a: [number, number, number], b: [number, number, number]): number {
  return a[0] - b[0] || a[1] - b[1] || a[2] - b[2];
}

function headingKind(title: string): NoteKind {
  const lower = title.toLowerCase();
  if (lower === "breaking changes") return "breaking";
  if (lower === "new") return "new";
  if (lower === "improved" || lower === "faster") return "improved";
  if (lower === "fixed" || lower === "fixes") return "fixed";
  return "other";
}

/** Sections from the structured releases after the installed version up to the target; null when they don't cover the target. */
export function releasesSince(releases: readonly unknown[], installed: string, target: string, language: string): NoteSection[] | null {
  const targetVersion = versionOf(target);
  const entries = releases.filter((entry): entry is ReleaseEntry => !!entry && typeof entry === "object");
  if (!targetVersion || !entries.some((entry) => entry.version === target)) return null;
  const installedVersion = versionOf(installed);
  const chosen = entries.filter((entry) => {
    if (!installedVersion) return entry.version === target;
    const version = versionOf(entry.version);
    return version !== null && compare(version, targetVersion) <= 0 && compare(version, installedVersion) > 0;
  });
  const sections = new Map<NoteKind, NoteSection>();
  for (const entry of chosen) {
    for (const note of Array.isArray(entry.notes) ? (entry.notes as ReleaseNote[]) : []) {
      const type = note?.type;
      const kind: NoteKind = type === "breaking" || type === "new" || type === "improved" || type === "fixed" ? type : "other";
      const texts = (note?.text && typeof note.text === "object" ? note.text : {}) as Record<string, unknown>;
      const text = typeof texts[language] === "string" ? texts[language] : typeof texts.en === "string" ? texts.en : null;
      if (text === null) continue;
      let section = sections.get(kind);
      if (!section) sections.set(kind, (section = { title: kind === "other" ? "" : kind, kind, items: [], text: [] }));
      section.items.push(text as string);
    }
  }
  return byKind([...sections.values()]);
}

/** Sections from plain text: "#" headings, "-" or "*" items, other lines paragraphs. */
export function parseReleaseText(notes: string): NoteSection[] {
  const sections: NoteSection[] = [];
  let current: NoteSection | null = null;
  for (const raw of notes.split("\n")) {
    const line = raw.trim();
    if (!line) continue;
    const heading = /^#{1,6}\s+(.+)$/.exec(line);
    if (heading) {
      const title = heading[1].trim();
      current = sections.find((section) => section.title === title) ?? null;
      if (!current) sections.push((current = { title, kind: headingKind(title), items: [], text: [] }));
      continue;
    }
    if (!current) sections.push((current = { title: "", kind: "other", items: [], text: [] }));
    const item = /^[-*]\s+(.*)$/.exec(line);
    if (item) {
      const text = item[1].trim();
      current.items.push(text.charAt(0).toUpperCase() + text.slice(1));
    } else {
      current.text.push(line);
    }
  }
  return byKind(sections.filter((section) => section.items.length > 0 || section.text.length > 0));
}

export function releaseSections(offer: NotesOfOffer, language: string): NoteSection[] {
  return releasesSince(offer.releaseNotes ?? [], offer.currentVersion, offer.version, language) ?? parseReleaseText(offer.notes ?? "");
}

/** Bytes as megabytes with one decimal: "12.3 MB". */
export function megabytes(bytes: number): string {
  return `${(bytes / 1_000_000).toFixed(1)} MB`;
}

/** The sheet's percentage, whole and at most 100; null when the total isn't known. */
export function sheetPercent(progress: { downloaded: number; total: number | null } | null): number | null {
  if (!progress || progress.total === null || !(progress.total > 0)) return null;
  return Math.min(100, Math.round((progress.downloaded * 100) / progress.total));
}
