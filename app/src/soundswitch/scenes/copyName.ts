// The name of a copy: the next free number after a numbered name whose plain form exists,
// else the name itself (cut to 60 units), numbered from 2 when that is taken.
import { cutText } from "../../show/sceneRecords/cutText";

/** Names of scenes and autoloops the copies take are at most this many UTF-16 units. */
export const COPY_NAME_LIMIT = 60;

const NUMBERED = /^(.*) (\d+)$/;

export function copyName(name: string, taken: readonly string[]): string {
  const names = new Set(taken);
  const numbered = NUMBERED.exec(name);
  if (numbered) {
    const [, base, digits] = numbered;
    const n = Number(digits);
    if (Number.isSafeInteger(n) && n >= 2 && names.has(base)) {
      for (let next = n + 1; ; next++) if (!names.has(`${base} ${next}`)) return `${base} ${next}`;
    }
  }
  const cut = cutText(name, COPY_NAME_LIMIT);
  if (!names.has(cut)) return cut;
  for (let next = 2; ; next++) {
    const suffix = ` ${next}`;
    const candidate = cutText(name, COPY_NAME_LIMIT - suffix.length) + suffix;
    if (!names.has(candidate)) return candidate;
  }
}
