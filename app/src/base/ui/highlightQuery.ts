// Marking a query's words in a fixture's name, as the library lists show matches.

export interface TextPiece {
  text: string;
  marked: boolean;
}

/**
 * The text in runs of marked and unmarked characters: every occurrence of every word of the
 * query (occurrences may overlap). A text whose lower-case form has another length (such as
 * "İ") is left unmarked, since positions in the two would not line up.
 */
export function highlightQuery(text: string, query: string): TextPiece[] {
  const words = query.toLowerCase().split(/\s+/).filter((word) => word !== "");
  const lower = text.toLowerCase();
  if (words.length === 0 || lower.length !== text.length) return [{ text, marked: false }];
  const marks = new Array<boolean>(text.length).fill(false);
  for (const word of words) {
    for (let at = lower.indexOf(word); at >= 0; at = lower.indexOf(word, at + 1)) marks.fill(true, at, at + word.length);
  }
  const pieces: TextPiece[] = [];
  for (let i = 0; i < text.length; i++) {
    const last = pieces[pieces.length - 1];
    if (last && last.marked === marks[i]) last.text += text[i];
    else pieces.push({ text: text[i]!, marked: marks[i]! });
  }
  return pieces;
}
