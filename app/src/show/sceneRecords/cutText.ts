// Texts kept for SoundSwitch are cut to a count of UTF-16 units. A cut never ends
// inside a surrogate pair: a lone surrogate breaks JSON readers and SoundSwitch's own
// string check, so the pair is dropped whole.

/** The longest names, Position names, bank and palette texts the records keep. */
export const TEXT_LIMIT = 300;

const isHighSurrogate = (unit: number): boolean => unit >= 0xd800 && unit <= 0xdbff;

/** The text cut to at most `max` UTF-16 units, never splitting a surrogate pair. */
export function cutText(text: string, max: number = TEXT_LIMIT): string {
  if (text.length <= max) return text;
  const end = max > 0 && isHighSurrogate(text.charCodeAt(max - 1)) ? max - 1 : Math.max(0, max);
  return text.slice(0, end);
}
