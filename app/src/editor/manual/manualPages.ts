// The pages a manual request carries: photos first, then the PDF's pages, at most four.

export const kMaxPages = 4;

export type DialogPage = { kind: "photo"; data: string } | { kind: "pdf"; page: number; data: string; rows: string[] };

export interface RoomPlan {
  /** How many of the new photos are taken (the first ones). */
  photos: number;
  /** How many pages of a new PDF may be picked; 0: the PDF is not read. */
  pdfPages: number;
  /** Something was left out for lack of room: "Remove a page to add another." */
  full: boolean;
}

/**
 * Where new files go: photos fill the free places (besides the pages there and the photos
 * still being read); a new PDF, which replaces an earlier one, gets the places left after them.
 */
export function planRoom(
  current: { photos: number; pdfPages: number; reading: number },
  newPhotos: number,
  addsPdf: boolean,
): RoomPlan {
  const free = Math.max(0, kMaxPages - current.photos - current.pdfPages - current.reading);
  const photos = Math.min(newPhotos, free);
  const pdfPages = addsPdf ? Math.max(0, kMaxPages - current.photos - current.reading - photos) : 0;
  return { photos, pdfPages, full: photos < newPhotos || (addsPdf && pdfPages === 0) };
}

/** Photos first, then the PDF's pages in page order. */
export function orderPages(pages: readonly DialogPage[]): DialogPage[] {
  const photos = pages.filter((p) => p.kind === "photo");
  const pdf = pages.filter((p): p is Extract<DialogPage, { kind: "pdf" }> => p.kind === "pdf").sort((a, b) => a.page - b.page);
  return [...photos, ...pdf];
}

export interface ManualHint {
  kind?: string;
  channels?: number;
  manufacturer?: string;
  model?: string;
}

/** The hint with only the keys that say something; null when none does. */
export function cleanHint(hint: ManualHint | undefined): ManualHint | null {
  if (!hint) return null;
  const clean: ManualHint = {};
  if (hint.kind) clean.kind = hint.kind;
  if (typeof hint.channels === "number" && hint.channels > 0) clean.channels = hint.channels;
  if (hint.manufacturer?.trim()) clean.manufacturer = hint.manufacturer.trim();
  if (hint.model?.trim()) clean.model = hint.model.trim();
  return Object.keys(clean).length > 0 ? clean : null;
}
