// The editor's selection: a primary id and the others in the order they were chosen.

export interface Selection {
  primary: string | null;
  also: readonly string[];
}

export const noSelection: Selection = { primary: null, also: [] };

/** The multi-selection: the primary then the rest, restricted to ids that exist; empty unless two or more are chosen. */
export function multiSelection(selection: Selection, exists: (id: string) => boolean): string[] {
  if (selection.also.length === 0) return [];
  const ids = [selection.primary, ...selection.also].filter((id): id is string => id !== null && exists(id));
  return ids.length >= 2 ? ids : [];
}

export function toggle(selection: Selection, id: string): Selection {
  if (selection.primary === null) return { primary: id, also: [] };
  if (selection.primary === id) return { primary: selection.also[0] ?? null, also: selection.also.slice(1) };
  return selection.also.includes(id)
    ? { ...selection, also: selection.also.filter((other) => other !== id) }
    : { ...selection, also: [...selection.also, id] };
}

export function selectList(ids: readonly string[]): Selection {
  return ids.length === 0 ? noSelection : { primary: ids[0], also: ids.slice(1) };
}

/** Drops ids that no longer exist; a missing primary is cleared. */
export function prune(selection: Selection, exists: (id: string) => boolean): Selection {
  const primary = selection.primary !== null && exists(selection.primary) ? selection.primary : null;
  const also = selection.also.filter(exists);
  if (primary === selection.primary && also.length === selection.also.length) return selection;
  return { primary, also };
}

/** Adds several ids (a box selection): ids already chosen are skipped; without a primary the preferred one (when among them) or the first leads. */
export function addSeveral(selection: Selection, ids: readonly string[], preferred?: string): Selection {
  const chosen = new Set([selection.primary, ...selection.also]);
  const fresh = ids.filter((id, i) => !chosen.has(id) && ids.indexOf(id) === i);
  if (fresh.length === 0) return selection;
  if (selection.primary !== null) return { primary: selection.primary, also: [...selection.also, ...fresh] };
  const primary = preferred !== undefined && fresh.includes(preferred) ? preferred : fresh[0];
  return { primary, also: [...selection.also.filter((id) => id !== primary), ...fresh.filter((id) => id !== primary)] };
}
