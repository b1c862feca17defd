// How numbers and text are written into the plan's PDF: numbers to two decimals, texts as
// WinAnsiEncoding literal strings, so that the whole file is ASCII.

/** A number rounded to 0.01, without trailing zeros; −0 as 0. */
export function pdfNumber(n: number): string {
  const rounded = Math.round(n * 100) / 100;
  if (!Number.isFinite(rounded) || rounded === 0) return "0";
  return rounded.toFixed(2).replace(/\.?0+$/, "");
}

// The characters WinAnsiEncoding places in 128 to 159.
const HIGH_CODES = new Map<string, number>([
  ["€", 0x80], ["‚", 0x82], ["ƒ", 0x83], ["„", 0x84], ["…", 0x85], ["†", 0x86], ["‡", 0x87],
  ["ˆ", 0x88], ["‰", 0x89], ["Š", 0x8a], ["‹", 0x8b], ["Œ", 0x8c], ["Ž", 0x8e], ["‘", 0x91],
  ["’", 0x92], ["“", 0x93], ["”", 0x94], ["•", 0x95], ["–", 0x96], ["—", 0x97], ["˜", 0x98],
  ["™", 0x99], ["š", 0x9a], ["›", 0x9b], ["œ", 0x9c], ["ž", 0x9e], ["Ÿ", 0x9f],
]);

const QUESTION_MARK = 0x3f;
const SPACE = 0x20;

/** The WinAnsiEncoding code of one character: control characters become a space, others "?". */
export function winAnsiCode(ch: string): number {
  const code = ch.codePointAt(0) ?? QUESTION_MARK;
  if (code < 32 || (code >= 127 && code < 160)) return SPACE;
  if (code <= 126 || (code >= 160 && code <= 255)) return code;
  return HIGH_CODES.get(ch) ?? QUESTION_MARK;
}

/** The text as a PDF literal string: "(", ")" and "\" escaped, non-printable codes in octal. */
export function pdfString(text: string): string {
  let out = "(";
  for (const ch of text) {
    const code = winAnsiCode(ch);
    if (code === 0x28 || code === 0x29 || code === 0x5c) out += `\\${String.fromCharCode(code)}`;
    else if (code >= 32 && code <= 126) out += String.fromCharCode(code);
    else out += `\\${code.toString(8).padStart(3, "0")}`;
  }
  return `${out})`;
}
