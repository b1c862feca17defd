// The request's text: the user's own text, then the rows of each chosen PDF page, within the limit.

export const kManualTextLimit = 30_000;

export function assembleText(
  userText: string,
  pdfPages: readonly { page: number; rows: readonly string[] }[],
  limit = kManualTextLimit,
): string {
  let text = userText.trim().slice(0, limit);
  for (const page of pdfPages) {
    const separator = text.length > 0 ? "\n\n" : "";
    const part = `${separator}PDF page ${page.page}:\n${page.rows.join("\n")}`;
    const room = limit - text.length;
    if (room <= separator.length) break;
    text += part.slice(0, room);
  }
  return text;
}
